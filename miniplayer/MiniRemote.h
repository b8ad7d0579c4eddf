// The mini player's window as the desktop's media controls see it: its six buttons' transport,
// Playing, and the disc's track.
#pragma once

#include "MiniForm.h"
#include "playercommon/RemotePlayer.h"

class TMiniRemote : public TRemotePlayer {
  public:
    explicit TMiniRemote(TForm1& form)
        : TRemotePlayer(
              {form.PlayButton, form.PauseButton, form.StopButton, form.NextButton, form.BackButton}),
          form_(form) {}

    TRemotePlayback Playback() override;
    TNowPlaying NowPlaying() override;
    std::int64_t Position() override;
    void Quit() override;
    TForm* Window() override { return &form_; }

  private:
    TForm1& form_;
};
