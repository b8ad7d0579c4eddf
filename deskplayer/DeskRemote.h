// The desk player's window as the desktop's media controls see it: the transport row's buttons,
// the form's player model, and its Exit; a file handed over plays as the WAV or MIDI button plays
// it, a disc image as the CD drive of the run.
#pragma once

#include "DeskForm.h"
#include "playercommon/CommandLine.h"
#include "playercommon/RemotePlayer.h"

class TDeskRemote : public TRemotePlayer {
  public:
    explicit TDeskRemote(TForm1& form)
        : TRemotePlayer({form.PlayButton, form.PauseButton, form.EndButton, form.NextButton, form.BackButton},
                        form.PlayerModel),
          form_(form) {}

    void Quit() override { form_.ExitButton->Click(); }
    TForm* Window() override { return &form_; }
    bool OpenFile(const std::string& path) override {
        if (IsDiscImage(path)) {
            UseDiscImageAsDrive(path);
            form_.PlayDisc();
        } else {
            form_.PlayFile(path);
        }
        return true;
    }
    // As the desktop entry declares them.
    std::vector<std::string> MimeTypes() const override {
        return {"audio/x-wav",  "audio/wav",    "audio/vnd.wave",     "audio/flac",
                "audio/x-flac", "audio/ogg",    "audio/x-vorbis+ogg", "audio/x-opus+ogg",
                "audio/mpeg",   "audio/x-aiff", "audio/aiff",         "audio/basic",
                "audio/midi",   "audio/x-midi", "audio/sp-midi",      "application/x-cue"};
    }

  private:
    TForm1& form_;
};
