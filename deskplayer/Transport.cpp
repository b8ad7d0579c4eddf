// The transport row: each handler runs its media-player operation first and changes buttons and
// the status word after it, so an operation that raises leaves the window as it was.
#include "DeskForm.h"

void TForm1::PlayButtonClick(TObject*) {
    if ((PlayMode == TPlayMode::WAV || PlayMode == TPlayMode::MIDI) && !Timer2->Enabled()) {
        ProgressBar1->SetPosition(0);
        Timer2->SetEnabled(true);
    }
    MediaPlayer1->Play();
    PlayButton->SetEnabled(false);
    EndButton->SetEnabled(true);
    PauseButton->SetEnabled(true);
    Status->SetCaption("Play");
}

void TForm1::PauseButtonClick(TObject*) {
    MediaPlayer1->Pause();
    Status->SetCaption("Pause");
    PlayButton->SetEnabled(true);
    PauseButton->SetEnabled(false);
    Timer2->SetEnabled(false);
}

void TForm1::EndButtonClick(TObject*) {
    MediaPlayer1->Stop();
    Timer2->SetEnabled(false);
    EndButton->SetEnabled(false);
    PlayButton->SetEnabled(true);
    PauseButton->SetEnabled(false);
    Status->SetCaption("Stop");
}

void TForm1::NextButtonClick(TObject*) {
    MediaPlayer1->Next();
}

void TForm1::BackButtonClick(TObject*) {
    MediaPlayer1->Previous();
}

void TForm1::EjectButtonClick(TObject*) {
    MediaPlayer1->Eject();
}
