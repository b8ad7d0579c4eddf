/*
 * Asks the player's device about its medium with a single MCI status request, and passes a refusal
 * reason on to stderr when there is one.
 */
#include "playercommon/MediaPresent.h"

#include <errno.h>

#include <cstdio>

bool DiscPresent(const TMediaPlayer& player) {
    MCI_STATUS_PARMS parms;
    parms.dwItem = MCI_STATUS_MEDIA_PRESENT;
    parms.dwReturn = 0;
    // MCI_WAIT holds the call until the request is done, so dwReturn can be read straight after.
    mciSendCommandA(player.DeviceID(), MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                    reinterpret_cast<std::uintptr_t>(&parms));
    return parms.dwReturn != 0;
}

void ReportRefusedDisc(const TMediaPlayer& player) {
    const std::string reason = player.RefusalReason();
    if (!reason.empty())
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, reason.c_str());
}
