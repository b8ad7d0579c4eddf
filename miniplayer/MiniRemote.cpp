#include "MiniRemote.h"

#include "playercommon/NowPlaying.h"

TControl* TMiniRemote::Button(TButton which) {
    switch (which) {
    case TButton::Play:
        return form_.PlayButton;
    case TButton::Pause:
        return form_.PauseButton;
    case TButton::Stop:
        return form_.StopButton;
    case TButton::Next:
        return form_.NextButton;
    case TButton::Previous:
        return form_.BackButton;
    }
    return nullptr;
}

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
