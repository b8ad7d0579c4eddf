// The mini player's handlers: each runs its media-player operation first and changes the buttons
// and Playing after it, so an operation that raises leaves the window as it was.
#include "MiniForm.h"

#include "playercommon/MediaPresent.h"
#include "vcl/Application.h"

TForm1* Form1 = nullptr;
bool Playing = false;

TForm1::TForm1(TComponent* AOwner) : TCaptionlessForm(AOwner) {
    PublishComponents();
    PublishHandlers();
    ReadForm("TFORM1");
}

void TForm1::PublishComponents() {
    PublishField("PopupMenu1", PopupMenu1);
    PublishField("Play1", Play1);
    PublishField("Stop1", Stop1);
    PublishField("Next1", Next1);
    PublishField("Next2", Next2);
    PublishField("PreviousTrack1", PreviousTrack1);
    PublishField("Eject1", Eject1);
    PublishField("N1", N1);
    PublishField("Exit1", Exit1);
    PublishField("MediaPlayer1", MediaPlayer1);
    PublishField("Panel1", Panel1);
    PublishField("BackButton", BackButton);
    PublishField("PlayButton", PlayButton);
    PublishField("PauseButton", PauseButton);
    PublishField("StopButton", StopButton);
    PublishField("NextButton", NextButton);
    PublishField("EjectButton", EjectButton);
}

void TForm1::PublishHandlers() {
    PublishMethod("FormShow", &TForm1::FormShow);
    PublishMethod("PlayButtonClick", &TForm1::PlayButtonClick);
    PublishMethod("PauseButtonClick", &TForm1::PauseButtonClick);
    PublishMethod("StopButtonClick", &TForm1::StopButtonClick);
    PublishMethod("NextButtonClick", &TForm1::NextButtonClick);
    PublishMethod("BackButtonClick", &TForm1::BackButtonClick);
    PublishMethod("Exit1Click", &TForm1::Exit1Click);
    PublishMethod("Play1Click", &TForm1::Play1Click);
    PublishMethod("Next1Click", &TForm1::Next1Click);
    PublishMethod("Stop1Click", &TForm1::Stop1Click);
    PublishMethod("Next2Click", &TForm1::Next2Click);
    PublishMethod("PreviousTrack1Click", &TForm1::PreviousTrack1Click);
    PublishMethod("Eject1Click", &TForm1::Eject1Click);
}

void TForm1::FormShow(TObject*) {
    MediaPlayer1->FileName = "";
    try {
        MediaPlayer1->Open();
    } catch (const Exception&) {
        Application->MessageBox("Error opening compact disc", nullptr, MB_OK);
    }
    if (!DiscPresent(*MediaPlayer1))
        Application->MessageBox("No disc in CD-ROM drive.\nInsert disc and press Play again", "ERROR", MB_OK);
}

void TForm1::PlayButtonClick(TObject*) {
    MediaPlayer1->Play();
    PlayingButtons();
    Playing = true;
}

void TForm1::PauseButtonClick(TObject*) {
    MediaPlayer1->Stop();
    StoppedButtons();
    Playing = false;
}

void TForm1::StopButtonClick(TObject*) {
    MediaPlayer1->Rewind();
    StoppedButtons();
    Playing = false;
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

void TForm1::Exit1Click(TObject*) {
    if (Playing)
        MediaPlayer1->Close();
    Close();
}

void TForm1::Play1Click(TObject* Sender) {
    PlayButtonClick(Sender);
}

void TForm1::Next1Click(TObject* Sender) {
    PauseButtonClick(Sender);
}

void TForm1::Stop1Click(TObject* Sender) {
    StopButtonClick(Sender);
}

void TForm1::Next2Click(TObject* Sender) {
    NextButtonClick(Sender);
}

void TForm1::PreviousTrack1Click(TObject* Sender) {
    BackButtonClick(Sender);
}

void TForm1::Eject1Click(TObject* Sender) {
    EjectButtonClick(Sender);
}

void TForm1::PlayingButtons() {
    PlayButton->SetEnabled(false);
    StopButton->SetEnabled(true);
    PauseButton->SetEnabled(true);
}

void TForm1::StoppedButtons() {
    PauseButton->SetEnabled(false);
    StopButton->SetEnabled(false);
    PlayButton->SetEnabled(true);
}
