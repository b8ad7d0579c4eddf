#include "playercommon/MediaPresent.h"

bool DiscPresent(const TMediaPlayer& player) {
    MCI_STATUS_PARMS parms;
    parms.dwItem = MCI_STATUS_MEDIA_PRESENT;
    parms.dwReturn = 0;
    mciSendCommandA(player.DeviceID(), MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                    reinterpret_cast<std::uintptr_t>(&parms));
    return parms.dwReturn != 0;
}
