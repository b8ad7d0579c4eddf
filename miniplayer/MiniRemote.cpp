#include "MiniRemote.h"

#include "playercommon/NowPlaying.h"

// The mini player's Pause stops where the disc is, as Stop does at its start: both are stopped.
TRemotePlayback TMiniRemote::Playback() {
    return Playing ? TRemotePlayback::Playing : TRemotePlayback::Stopped;
}

TNowPlaying TMiniRemote::NowPlaying() {
    return DiscNowPlaying(*form_.MediaPlayer1);
}

std::int64_t TMiniRemote::Position() {
    return DiscPosition(*form_.MediaPlayer1);
}

void TMiniRemote::Quit() {
    form_.Exit1->Click();
}
