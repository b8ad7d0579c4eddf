// The desk player's window as the desktop's media controls see it: the transport row's buttons,
// the status word, and the file or disc track the chosen source plays.
#pragma once

#include "DeskForm.h"
#include "playercommon/RemotePlayer.h"

class TDeskRemote : public TRemotePlayer {
  public:
    explicit TDeskRemote(TForm1& form)
        : TRemotePlayer(
              {form.PlayButton, form.PauseButton, form.EndButton, form.NextButton, form.BackButton}),
          form_(form) {}

    TRemotePlayback Playback() override;
    TNowPlaying NowPlaying() override;
    std::int64_t Position() override;
    void Quit() override;
    TForm* Window() override { return &form_; }

  private:
    bool PlaysFile() const { return form_.PlayMode == TPlayMode::WAV || form_.PlayMode == TPlayMode::MIDI; }
    TForm1& form_;
};
