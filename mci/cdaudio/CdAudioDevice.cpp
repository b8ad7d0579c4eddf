#include "mci/cdaudio/CdAudioDevice.h"

#include "mci/cdaudio/CdPositions.h"

namespace mci {

CdAudioDevice::LoadedDisc::LoadedDisc(const DriveState& state, std::unique_ptr<DiscSource> discSource)
    : loadedAs(state), source(*discSource), toc(discSource->toc()), transport(std::move(discSource)) {}

MCIERROR CdAudioDevice::play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to, bool wait) {
    if (MCIERROR error = requireDisc())
        return error;
    std::uint64_t start = 0, end = disc_->transport.length();
    if (from)
        if (MCIERROR error = sourceFrame(*from, start))
            return error;
    if (to)
        if (MCIERROR error = sourceFrame(*to, end))
            return error;
    return disc_->transport.play(from ? std::optional(start) : std::nullopt, end, wait);
}

MCIERROR CdAudioDevice::pause() {
    if (MCIERROR error = requireDisc())
        return error;
    disc_->transport.pause();
    return 0;
}

MCIERROR CdAudioDevice::resume() {
    if (MCIERROR error = requireDisc())
        return error;
    return disc_->transport.resume();
}

MCIERROR CdAudioDevice::stop() {
    if (MCIERROR error = requireDisc())
        return error;
    disc_->transport.stop();
    return 0;
}

MCIERROR CdAudioDevice::seek(SeekTarget target, std::uint32_t to) {
    if (MCIERROR error = requireDisc())
        return error;
    std::uint64_t frame = target == SeekTarget::End ? disc_->transport.length() : 0;
    if (target == SeekTarget::Position)
        if (MCIERROR error = sourceFrame(to, frame))
            return error;
    disc_->transport.seek(frame);
    return 0;
}

MCIERROR CdAudioDevice::setTimeFormat(std::uint32_t format) {
    if (format != MCI_FORMAT_MILLISECONDS && format != MCI_FORMAT_MSF && format != MCI_FORMAT_TMSF)
        return MCIERR_BAD_TIME_FORMAT;
    timeFormat_ = format;
    return 0;
}

// Ejecting forgets the disc first: a real drive ejects only when no one else has it open.
MCIERROR CdAudioDevice::setDoor(bool open) {
    if (!open)
        return drive_->closeTray();
    disc_.reset();
    failure_.reset();
    return drive_->eject();
}

MCIERROR CdAudioDevice::status(std::uint32_t item, std::optional<std::uint32_t> track,
                               std::uintptr_t& value) {
    switch (item) {
    case MCI_STATUS_MEDIA_PRESENT:
    case MCI_STATUS_READY:
        followDrive();
        value = disc_ != nullptr;
        return 0;
    case MCI_STATUS_MODE:
        followDrive();
        value = mode();
        return 0;
    case MCI_STATUS_TIME_FORMAT:
        value = timeFormat_;
        return 0;
    }
    if (MCIERROR error = requireDisc())
        return error;
    return track ? trackStatus(item, *track, value) : discStatus(item, value);
}

MCIERROR CdAudioDevice::capability(std::uint32_t item, std::uintptr_t& value) {
    if (item != MCI_GETDEVCAPS_CAN_EJECT && item != MCI_GETDEVCAPS_CAN_PLAY)
        return MCIERR_UNSUPPORTED_ITEM;
    value = 1;
    return 0;
}

// Forgets a disc that has left the drive (or was changed), and reads one that has come in. A disc
// that could not be read is tried again only once the drive has changed.
void CdAudioDevice::followDrive() {
    const DriveState now = drive_->state();
    presence_ = now.presence;
    if (disc_ && (disc_->loadedAs != now || disc_->source.discLost()))
        disc_.reset();
    if (disc_ || now.presence != DiscPresence::DiscIn || (failure_ && failure_->state == now))
        return;
    const MCIERROR error = load(now);
    failure_ = error ? std::optional(LoadFailure{now, error}) : std::nullopt;
}

MCIERROR CdAudioDevice::load(const DriveState& state) {
    std::unique_ptr<DiscReader> reader;
    if (MCIERROR error = DiscReader::open(*drive_, reader))
        return error;
    disc_ =
        std::make_unique<LoadedDisc>(state, std::make_unique<DiscSource>(std::move(reader), drive_, state));
    return 0;
}

MCIERROR CdAudioDevice::requireDisc() {
    followDrive();
    if (disc_)
        return 0;
    return failure_ && presence_ == DiscPresence::DiscIn ? failure_->error : MCIERR_CD_NO_DISC;
}

std::uint32_t CdAudioDevice::mode() const {
    if (disc_)
        return disc_->transport.mode();
    return presence_ == DiscPresence::TrayOpen ? MCI_MODE_OPEN : MCI_MODE_NOT_READY;
}

MCIERROR CdAudioDevice::discStatus(std::uint32_t item, std::uintptr_t& value) const {
    const TableOfContents& toc = disc_->toc;
    const std::uint64_t position = discFrame(disc_->transport.position());
    switch (item) {
    case MCI_STATUS_POSITION:
        value = formatPosition(toc, timeFormat_, position);
        return 0;
    case MCI_STATUS_LENGTH:
        value = formatLength(timeFormat_, toc.leadOut() - toc.discStart());
        return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS:
        value = toc.tracks().size();
        return 0;
    case MCI_STATUS_CURRENT_TRACK:
        value = toc.trackAt(static_cast<std::uint32_t>(position / framesPerSector)).number;
        return 0;
    }
    return MCIERR_UNSUPPORTED_ITEM;
}

MCIERROR CdAudioDevice::trackStatus(std::uint32_t item, std::uint32_t number, std::uintptr_t& value) const {
    if (item != MCI_STATUS_POSITION && item != MCI_STATUS_LENGTH)
        return MCIERR_UNSUPPORTED_ITEM;
    const CdTrack* track = disc_->toc.track(number);
    if (track == nullptr)
        return MCIERR_OUTOFRANGE;
    value = item == MCI_STATUS_POSITION
                ? formatPosition(disc_->toc, timeFormat_, std::uint64_t{track->start} * framesPerSector)
                : formatLength(timeFormat_, disc_->toc.lengthOf(*track));
    return 0;
}

MCIERROR CdAudioDevice::sourceFrame(std::uint32_t value, std::uint64_t& frame) const {
    std::uint64_t onDisc = 0;
    if (MCIERROR error = positionFrame(disc_->toc, timeFormat_, value, onDisc))
        return error;
    const std::uint64_t first = discFrame(0);
    if (onDisc < first || onDisc - first > disc_->transport.length())
        return MCIERR_OUTOFRANGE;
    frame = onDisc - first;
    return 0;
}

std::uint64_t CdAudioDevice::discFrame(std::uint64_t sourceFrame) const {
    return std::uint64_t{disc_->toc.audioStart()} * framesPerSector + sourceFrame;
}

} // namespace mci
