// The transport row: each handler runs its media-player operation first and changes buttons and
// the status word after it, so an operation that raises leaves the window as it was. A play (and
// Next or Back, which play on from their place while playing) asks to be told how its run ends:
// a run that ends by itself, for a fault or at the end of a disc, leaves the window as after Stop.
#include "DeskForm.h"
#include "vcl/Application.h"

void TForm1::PlayButtonClick(TObject*) {
    if ((PlayMode == TPlayMode::WAV || PlayMode == TPlayMode::MIDI) && !Timer2->Enabled()) {
        ProgressBar1->SetPosition(0);
        Timer2->SetEnabled(true);
    }
    MediaPlayer1->Notify = true;
    MediaPlayer1->Play();
    PlayButton->SetEnabled(false);
    EndButton->SetEnabled(true);
    PauseButton->SetEnabled(true);
    Status->SetCaption("Play");
    PlayerModel.SetPlayback(TRemotePlayback::Playing);
}

void TForm1::PauseButtonClick(TObject*) {
    MediaPlayer1->Pause();
    Status->SetCaption("Pause");
    PlayButton->SetEnabled(true);
    PauseButton->SetEnabled(false);
    Timer2->SetEnabled(false);
    PlayerModel.SetPlayback(TRemotePlayback::Paused);
}

void TForm1::EndButtonClick(TObject*) {
    MediaPlayer1->Stop();
    ShowStopped();
}

void TForm1::NextButtonClick(TObject*) {
    MediaPlayer1->Notify = true;
    MediaPlayer1->Next();
}

void TForm1::BackButtonClick(TObject*) {
    MediaPlayer1->Notify = true;
    MediaPlayer1->Previous();
}

void TForm1::EjectButtonClick(TObject*) {
    MediaPlayer1->Eject();
}

// A run that ended by itself (the device no longer playing): a fault ends it as a stop, and says why
// unless the disc was taken out (the CD display shows that); the end of a disc, while the window
// shows it playing, leaves the window as after Stop, so that Play plays it from its start. The end
// of a file is the progress timer's, which sees the bar at 100.
void TForm1::MediaPlayer1Notify(TObject*) {
    const TMPNotifyValues how = MediaPlayer1->NotifyValue;
    const MCIERROR why = MediaPlayer1->Error(); // before the mode is asked, which resets it
    const std::string reason = MediaPlayer1->ErrorMessage();
    const bool discEnded = how == nvSuccessful && PlayMode == TPlayMode::CD && PauseButton->Enabled();
    if (how != nvFailure && !discEnded)
        return;
    if (MediaPlayer1->Mode() == mpPlaying)
        return;
    ShowStopped();
    if (how == nvFailure && why != MCIERR_CD_NO_DISC)
        Application->MessageBox(reason, nullptr, MB_ICONEXCLAMATION);
}

// Stop's steps after its operation: the progress timer, the buttons, the status word.
void TForm1::ShowStopped() {
    Timer2->SetEnabled(false);
    EndButton->SetEnabled(false);
    PlayButton->SetEnabled(true);
    PauseButton->SetEnabled(false);
    Status->SetCaption("Stop");
    PlayerModel.SetPlayback(TRemotePlayback::Stopped);
}
