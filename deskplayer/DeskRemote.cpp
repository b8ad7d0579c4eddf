/*
 * Answers the desktop's media controls from the window's state: buttons and status caption give
 * the playback state, PlayMode decides whether disc or file helpers query the media player.
 */
#include "DeskRemote.h"

#include "playercommon/NowPlaying.h"

// Pause is enabled while something plays; after Pause the status word says so.
TRemotePlayback TDeskRemote::Playback() {
    // Tested first, so an enabled Pause button outweighs whatever the status caption says.
    if (form_.PauseButton->Enabled())
        return TRemotePlayback::Playing;
    if (form_.Status->Caption() == "Pause" && form_.PlayButton->Enabled())
        return TRemotePlayback::Paused;
    return TRemotePlayback::Stopped;
}

TNowPlaying TDeskRemote::NowPlaying() {
    if (form_.PlayMode == TPlayMode::CD)
        return DiscNowPlaying(*form_.MediaPlayer1);
    return PlaysFile() ? FileNowPlaying(*form_.MediaPlayer1) : TNowPlaying{};
}

std::int64_t TDeskRemote::Position() {
    if (form_.PlayMode == TPlayMode::CD)
        return DiscPosition(*form_.MediaPlayer1);
    return PlaysFile() ? FilePosition(*form_.MediaPlayer1) : 0;
}

void TDeskRemote::Quit() {
    form_.ExitButton->Click();
}
