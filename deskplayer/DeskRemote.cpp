#include "DeskRemote.h"

#include "playercommon/NowPlaying.h"

TControl* TDeskRemote::Button(TButton which) {
    switch (which) {
    case TButton::Play:
        return form_.PlayButton;
    case TButton::Pause:
        return form_.PauseButton;
    case TButton::Stop:
        return form_.EndButton;
    case TButton::Next:
        return form_.NextButton;
    case TButton::Previous:
        return form_.BackButton;
    }
    return nullptr;
}

// Pause is enabled while something plays; after Pause the status word says so.
TRemotePlayback TDeskRemote::Playback() {
    if (form_.PauseButton->Enabled())
        return TRemotePlayback::Playing;
    if (form_.Status->Caption() == "Pause" && form_.PlayButton->Enabled())
        return TRemotePlayback::Paused;
    return TRemotePlayback::Stopped;
}

TNowPlaying TDeskRemote::NowPlaying() {
    switch (form_.PlayMode) {
    case TPlayMode::CD:
        return DiscNowPlaying(*form_.MediaPlayer1);
    case TPlayMode::WAV:
    case TPlayMode::MIDI:
        return FileNowPlaying(*form_.MediaPlayer1);
    default:
        return {};
    }
}

std::int64_t TDeskRemote::Position() {
    switch (form_.PlayMode) {
    case TPlayMode::CD:
        return DiscPosition(*form_.MediaPlayer1);
    case TPlayMode::WAV:
    case TPlayMode::MIDI:
        return FilePosition(*form_.MediaPlayer1);
    default:
        return 0;
    }
}

void TDeskRemote::Quit() {
    form_.ExitButton->Click();
}
