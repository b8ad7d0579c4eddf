/*
 * Carries out a request on one open device. deviceCommand works out the notification target,
 * deviceRequest picks a handler by message, and the handler turns the flags and the raw parameter
 * address into typed values for the Device call. Missing or contradictory flags are refused before
 * the device is called. Volume requests branch off to volumeRequest, which reads or sets one value
 * for the whole program. A success is notified from here, except for a play without MCI_WAIT,
 * whose target is passed on to the device.
 */
#include <algorithm>
#include <bit>
#include <optional>

#include "mci/Commands.h"
#include "mci/pipeline/OutputVolume.h"

namespace mci {

namespace {

// A plain cast: an address of 0 becomes a null record, and nothing checks that the record really
// is of the type the message calls for.
template <class Record> Record* recordAt(std::uintptr_t params) {
    return reinterpret_cast<Record*>(params);
}

// The argument is read before the flag is tested, so the caller must have ruled out a null record
// and must have a full-length one. play tests the flag before touching its field instead.
std::optional<std::uint32_t> valueIf(bool given, std::uint32_t value) {
    return given ? std::optional<std::uint32_t>(value) : std::nullopt;
}

MCIERROR play(Device& device, std::uintptr_t flags, std::uintptr_t params,
              const std::optional<NotifyTarget>& notify) {
    const auto* parms = recordAt<MCI_PLAY_PARMS>(params);
    // A null record is accepted for a play without a range, since nothing is then read from it.
    if (parms == nullptr && (flags & (MCI_FROM | MCI_TO)))
        return MCIERR_MISSING_PARAMETER;
    // Only the fields the flags name are read: a caller without MCI_FROM or MCI_TO may pass a
    // shorter record (the generic one).
    const auto from = (flags & MCI_FROM) ? std::optional(parms->dwFrom) : std::nullopt;
    const auto to = (flags & MCI_TO) ? std::optional(parms->dwTo) : std::nullopt;
    return device.play(from, to, (flags & MCI_WAIT) != 0, notify);
}

MCIERROR seek(Device& device, std::uintptr_t flags, std::uintptr_t params) {
    // Counts the targets named: 2 or 3 contradict each other, and 0 is a missing parameter. Start
    // and End return before the record is looked at, so they work with a null one.
    const int targets = std::popcount(flags & (MCI_SEEK_TO_START | MCI_SEEK_TO_END | MCI_TO));
    if (targets > 1)
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    if (flags & MCI_SEEK_TO_START)
        return device.seek(SeekTarget::Start, 0);
    if (flags & MCI_SEEK_TO_END)
        return device.seek(SeekTarget::End, 0);
    const auto* parms = recordAt<MCI_SEEK_PARMS>(params);
    if (targets == 0 || parms == nullptr)
        return MCIERR_MISSING_PARAMETER;
    return device.seek(SeekTarget::Position, parms->dwTo);
}

MCIERROR set(Device& device, std::uintptr_t flags, std::uintptr_t params) {
    // Tested first, so that a contradictory request changes neither the volume nor the time
    // format.
    if ((flags & MCI_SET_DOOR_OPEN) && (flags & MCI_SET_DOOR_CLOSED))
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    const auto* parms = recordAt<MCI_SET_PARMS>(params);
    // The volume is set before the rest. When nothing but MCI_NOTIFY or MCI_WAIT comes with it,
    // the request is complete and the device is not called; otherwise the time format and the door
    // follow.
    if (flags & MCI_SET_VOLUME) {
        if (MCIERROR error = volumeRequest(MCI_SET, flags, params))
            return error;
        if (!(flags & ~(MCI_SET_VOLUME | MCI_NOTIFY | MCI_WAIT)))
            return 0;
    }
    if (flags & MCI_SET_TIME_FORMAT) {
        if (parms == nullptr)
            return MCIERR_MISSING_PARAMETER;
        if (MCIERROR error = device.setTimeFormat(parms->dwTimeFormat))
            return error;
    }
    if (flags & (MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED))
        return device.setDoor((flags & MCI_SET_DOOR_OPEN) != 0);
    // Without a door flag, a time format set above is success; a request that named nothing to set
    // ends as a missing parameter.
    return (flags & MCI_SET_TIME_FORMAT) ? 0 : MCIERR_MISSING_PARAMETER;
}

MCIERROR status(Device& device, std::uintptr_t flags, std::uintptr_t params) {
    auto* parms = recordAt<MCI_STATUS_PARMS>(params);
    if (parms == nullptr || !(flags & MCI_STATUS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    // Answered ahead of the device, so the volume reads the same whichever device is asked.
    if (parms->dwItem == MCI_STATUS_VOLUME)
        return volumeRequest(MCI_STATUS, flags, params);
    // dwReturn goes by reference: the device writes its answer straight into the caller's record.
    return device.status(parms->dwItem, valueIf(flags & MCI_TRACK, parms->dwTrack), parms->dwReturn);
}

MCIERROR capability(Device& device, std::uintptr_t flags, std::uintptr_t params) {
    auto* parms = recordAt<MCI_GETDEVCAPS_PARMS>(params);
    if (parms == nullptr || !(flags & MCI_GETDEVCAPS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    return device.capability(parms->dwItem, parms->dwReturn);
}

// The part of text that fits in size bytes with a terminating zero, not cutting a UTF-8 character.
std::size_t fittingLength(const std::string& text, std::size_t size) {
    // size must be at least 1, or size - 1 would wrap round; info refuses 0 beforehand. Example:
    // "aé" is 3 bytes, and size 3 leaves room for 2. Byte 2 is the second half of "é", so length
    // steps back to 1 and only "a" is kept.
    std::size_t length = std::min(text.size(), size - 1);
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    return length;
}

MCIERROR info(Device& device, std::uintptr_t flags, std::uintptr_t params) {
    auto* parms = recordAt<MCI_INFO_PARMSA>(params);
    const std::uintptr_t items = flags & (MCI_INFO_TITLE | MCI_INFO_PERFORMER | MCI_INFO_REFUSAL);
    // items & (items - 1) clears the lowest set bit, so anything left means two or more texts were
    // asked for. No text at all passes here and is refused below as a missing parameter. A refusal
    // is not asked for by track.
    if ((items & (items - 1)) != 0 || ((flags & MCI_INFO_REFUSAL) && (flags & MCI_TRACK)))
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    if (parms == nullptr || parms->lpstrReturn == nullptr || parms->dwRetSize == 0 || items == 0)
        return MCIERR_MISSING_PARAMETER;
    const TextItem item = (flags & MCI_INFO_TITLE)       ? TextItem::Title
                          : (flags & MCI_INFO_PERFORMER) ? TextItem::Performer
                                                         : TextItem::Refusal;
    std::string text;
    if (MCIERROR error = device.info(item, valueIf(flags & MCI_TRACK, parms->dwTrack), text))
        return error;
    const std::size_t length = fittingLength(text, parms->dwRetSize);
    text.copy(parms->lpstrReturn, length);
    // copy writes no terminating zero. length is at most dwRetSize - 1, so this byte still lies
    // inside the caller's buffer.
    parms->lpstrReturn[length] = '\0';
    return 0;
}

MCIERROR deviceRequest(Device& device, unsigned message, std::uintptr_t flags, std::uintptr_t params,
                       const std::optional<NotifyTarget>& notify) {
    switch (message) {
    case MCI_PLAY:
        // Only play is handed notify, as its run can outlast the call.
        return play(device, flags, params, notify);
    case MCI_PAUSE:
        return device.pause();
    case MCI_RESUME:
        return device.resume();
    case MCI_STOP:
        return device.stop();
    case MCI_SEEK:
        return seek(device, flags, params);
    case MCI_SET:
        return set(device, flags, params);
    case MCI_STATUS:
        return status(device, flags, params);
    case MCI_GETDEVCAPS:
        return capability(device, flags, params);
    case MCI_INFO:
        return info(device, flags, params);
    }
    // MCI_OPEN and MCI_CLOSE have no case above and end here.
    return MCIERR_UNRECOGNIZED_COMMAND;
}

} // namespace

// The program's output volume, the same for every device.
MCIERROR volumeRequest(unsigned message, std::uintptr_t flags, std::uintptr_t params) {
    if (message == MCI_SET && (flags & MCI_SET_VOLUME)) {
        const auto* parms = recordAt<MCI_SET_PARMS>(params);
        if (parms == nullptr)
            return MCIERR_MISSING_PARAMETER;
        // A value above fullVolume is refused, not cut down to it, and the volume stays as it was.
        if (parms->dwVolume > fullVolume)
            return MCIERR_OUTOFRANGE;
        setOutputVolume(parms->dwVolume);
        return 0;
    }
    auto* parms = recordAt<MCI_STATUS_PARMS>(params);
    // The order matters: the record is known not to be null before dwItem is read.
    if (message == MCI_STATUS && (flags & MCI_STATUS_ITEM) && parms != nullptr &&
        parms->dwItem == MCI_STATUS_VOLUME) {
        parms->dwReturn = outputVolume();
        return 0;
    }
    return MCIERR_UNSUPPORTED_FUNCTION;
}

// A play without MCI_WAIT notifies when its run ends; every other request, once it returns.
MCIERROR deviceCommand(Device& device, MCIDEVICEID id, unsigned message, std::uintptr_t flags,
                       std::uintptr_t params) {
    const std::optional<NotifyTarget> notify = notifyTarget(id, flags, params);
    // With MCI_WAIT the run is over when play returns, so its notification is posted here like any
    // other request's.
    const bool notifiesLater = message == MCI_PLAY && !(flags & MCI_WAIT);
    const MCIERROR error =
        deviceRequest(device, message, flags, params, notifiesLater ? notify : std::nullopt);
    // A request that fails posts nothing here; its error code is the whole answer.
    if (error == 0 && notify && !notifiesLater)
        postNotification(*notify, MCI_NOTIFY_SUCCESSFUL);
    return error;
}

// Every parameter record starts with dwCallback.
std::optional<NotifyTarget> notifyTarget(MCIDEVICEID id, std::uintptr_t flags, std::uintptr_t params) {
    if (!(flags & MCI_NOTIFY))
        return std::nullopt;
    const auto* parms = recordAt<MCI_GENERIC_PARMS>(params);
    // A null record still gives a target, with a callback of 0.
    return NotifyTarget{parms ? parms->dwCallback : 0, id};
}

} // namespace mci
