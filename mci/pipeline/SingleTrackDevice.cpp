/*
 * Checks requests given in milliseconds against the medium's length, converts them to frames and
 * hands them to the transport, whose frame counts are converted back for status queries. Lengths
 * and positions round down to milliseconds while requested times round up to frames, so the two
 * conversions have to be changed together.
 */
#include "mci/pipeline/SingleTrackDevice.h"

namespace mci {

SingleTrackDevice::SingleTrackDevice(std::unique_ptr<Source> source) : transport_(std::move(source)) {}

MCIERROR SingleTrackDevice::play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to,
                                 bool wait, const std::optional<NotifyTarget>& notify) {
    const std::uint32_t length = lengthMilliseconds();
    // Both times are checked before the transport is touched, so a refused play leaves it as it
    // was. A time equal to the length is accepted.
    if ((from && *from > length) || (to && *to > length))
        return MCIERR_OUTOFRANGE;
    const auto start = from ? std::optional<std::uint64_t>(toFrame(*from)) : std::nullopt;
    // Without an end time the exact frame length is used, as going through milliseconds could lose
    // the tail: 44150 frames at 44100 Hz are 1001 ms, which converts back to frame 44145.
    return transport_.play(start, to ? toFrame(*to) : transport_.length(), wait, notify);
}

MCIERROR SingleTrackDevice::pause() {
    transport_.pause();
    return 0;
}

MCIERROR SingleTrackDevice::resume() {
    return transport_.resume();
}

MCIERROR SingleTrackDevice::stop() {
    transport_.stop();
    return 0;
}

MCIERROR SingleTrackDevice::seek(SeekTarget target, std::uint32_t to) {
    // Only a seek to a position uses the time given; for the start and the end it is ignored.
    if (target == SeekTarget::Position && to > lengthMilliseconds())
        return MCIERR_OUTOFRANGE;
    if (target == SeekTarget::Start)
        transport_.seek(0);
    else if (target == SeekTarget::End)
        transport_.seek(transport_.length());
    else
        transport_.seek(toFrame(to));
    return 0;
}

MCIERROR SingleTrackDevice::setTimeFormat(std::uint32_t format) {
    return format == MCI_FORMAT_MILLISECONDS ? 0 : MCIERR_BAD_TIME_FORMAT;
}

MCIERROR SingleTrackDevice::status(std::uint32_t item, std::optional<std::uint32_t> track,
                                   std::uintptr_t& value) {
    if (track)
        return trackStatus(item, *track, value);
    switch (item) {
    case MCI_STATUS_POSITION:
        value = toMilliseconds(transport_.position());
        return 0;
    case MCI_STATUS_LENGTH:
        value = lengthMilliseconds();
        return 0;
    case MCI_STATUS_MODE:
        value = transport_.mode();
        return 0;
    case MCI_STATUS_TIME_FORMAT:
        value = MCI_FORMAT_MILLISECONDS;
        return 0;
    case MCI_STATUS_LAST_ERROR:
        value = transport_.lastError();
        return 0;
    // One track, which is also the current one; for the two yes-or-no items, 1 means yes.
    case MCI_STATUS_NUMBER_OF_TRACKS:
    case MCI_STATUS_CURRENT_TRACK:
    case MCI_STATUS_MEDIA_PRESENT:
    case MCI_STATUS_READY:
        value = 1;
        return 0;
    }
    return MCIERR_UNSUPPORTED_ITEM;
}

// The one track starts at 0 and lasts the whole medium.
MCIERROR SingleTrackDevice::trackStatus(std::uint32_t item, std::uint32_t track,
                                        std::uintptr_t& value) const {
    // The item is checked before the track number, so an unsupported item gives the same error
    // whatever the track.
    if (item != MCI_STATUS_POSITION && item != MCI_STATUS_LENGTH)
        return MCIERR_UNSUPPORTED_ITEM;
    if (track != 1)
        return MCIERR_OUTOFRANGE;
    value = item == MCI_STATUS_POSITION ? 0 : lengthMilliseconds();
    return 0;
}

MCIERROR SingleTrackDevice::capability(std::uint32_t item, std::uintptr_t& value) {
    if (item != MCI_GETDEVCAPS_CAN_EJECT && item != MCI_GETDEVCAPS_CAN_PLAY)
        return MCIERR_UNSUPPORTED_ITEM;
    value = item == MCI_GETDEVCAPS_CAN_PLAY ? 1 : 0;
    return 0;
}

// Rounds up, so that the position reported after seeking to a time is that time again.
std::uint64_t SingleTrackDevice::toFrame(std::uint32_t milliseconds) const {
    // The 64-bit rate makes the multiplication below 64-bit too; in 32 bits it would overflow
    // after about 97 seconds at 44100 Hz.
    const std::uint64_t rate = static_cast<std::uint64_t>(transport_.format().rate);
    // At 44100 Hz, 1 ms becomes frame 45, which reads back as 1 ms; rounded down to frame 44 it
    // would read back as 0.
    return (milliseconds * rate + 999) / 1000;
}

std::uint32_t SingleTrackDevice::toMilliseconds(std::uint64_t frame) const {
    return static_cast<std::uint32_t>(frame * 1000 / static_cast<std::uint64_t>(transport_.format().rate));
}

} // namespace mci
