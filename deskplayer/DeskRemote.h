// The desk player's window as the desktop's media controls see it: the transport row's buttons,
// the form's player model, and its Exit.
#pragma once

#include "DeskForm.h"
#include "playercommon/RemotePlayer.h"

class TDeskRemote : public TRemotePlayer {
  public:
    explicit TDeskRemote(TForm1& form)
        : TRemotePlayer({form.PlayButton, form.PauseButton, form.EndButton, form.NextButton, form.BackButton},
                        form.PlayerModel),
          form_(form) {}

    void Quit() override { form_.ExitButton->Click(); }
    TForm* Window() override { return &form_; }

  private:
    TForm1& form_;
};
