// The mini player's window as the desktop's media controls see it: its six buttons' transport, the
// form's player model, and Exit.
#pragma once

#include "MiniForm.h"
#include "playercommon/RemotePlayer.h"

class TMiniRemote : public TRemotePlayer {
  public:
    explicit TMiniRemote(TForm1& form)
        : TRemotePlayer(
              {form.PlayButton, form.PauseButton, form.StopButton, form.NextButton, form.BackButton},
              form.PlayerModel),
          form_(form) {}

    void Quit() override { form_.Exit1->Click(); }
    TForm* Window() override { return &form_; }

  private:
    TForm1& form_;
};
