/*
 * Judges a request by its number and flags alone, without its parameter record. A message outside
 * MCI_OPEN to MCI_INFO is refused first; then any flag outside the mask that flagsOf gives for the
 * message is.
 */
#include "mci/Commands.h"

namespace mci {

namespace {

constexpr std::uintptr_t anyRequest = MCI_NOTIFY | MCI_WAIT;

std::uintptr_t flagsOf(unsigned message) {
    switch (message) {
    case MCI_OPEN:
        return anyRequest | MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_SHAREABLE;
    case MCI_PLAY:
        return anyRequest | MCI_FROM | MCI_TO;
    case MCI_SEEK:
        return anyRequest | MCI_SEEK_TO_START | MCI_SEEK_TO_END | MCI_TO;
    case MCI_SET:
        return anyRequest | MCI_SET_TIME_FORMAT | MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED | MCI_SET_VOLUME;
    case MCI_STATUS:
        return anyRequest | MCI_STATUS_ITEM | MCI_TRACK;
    case MCI_GETDEVCAPS:
        return anyRequest | MCI_GETDEVCAPS_ITEM;
    case MCI_INFO:
        return anyRequest | MCI_INFO_TITLE | MCI_INFO_PERFORMER | MCI_INFO_REFUSAL | MCI_TRACK;
    }
    // Messages without a case, such as MCI_PAUSE, take just the two common flags, so MCI_TO with
    // one is refused.
    return anyRequest;
}

} // namespace

MCIERROR checkRequest(unsigned message, std::uintptr_t flags) {
    if (message < MCI_OPEN || message > MCI_INFO)
        return MCIERR_UNRECOGNIZED_COMMAND;
    return (flags & ~flagsOf(message)) != 0 ? MCIERR_UNSUPPORTED_FLAG : 0;
}

} // namespace mci
