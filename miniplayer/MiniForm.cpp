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
    PlayerModel.SetSource(TPieceSource::Disc);
    PlayerModel.Attach(*MediaPlayer1);
}

void TForm1::PublishComponents() {
    PUBLISHED_FIELD(PopupMenu1);
    PUBLISHED_FIELD(Play1);
    PUBLISHED_FIELD(Stop1);
    PUBLISHED_FIELD(Next1);
    PUBLISHED_FIELD(Next2);
    PUBLISHED_FIELD(PreviousTrack1);
    PUBLISHED_FIELD(Eject1);
    PUBLISHED_FIELD(N1);
    PUBLISHED_FIELD(Exit1);
    PUBLISHED_FIELD(MediaPlayer1);
    PUBLISHED_FIELD(Panel1);
    PUBLISHED_FIELD(BackButton);
    PUBLISHED_FIELD(PlayButton);
    PUBLISHED_FIELD(PauseButton);
    PUBLISHED_FIELD(StopButton);
    PUBLISHED_FIELD(NextButton);
    PUBLISHED_FIELD(EjectButton);
}

void TForm1::PublishHandlers() {
    PUBLISHED_METHOD(TForm1, FormShow);
    PUBLISHED_METHOD(TForm1, PlayButtonClick);
    PUBLISHED_METHOD(TForm1, PauseButtonClick);
    PUBLISHED_METHOD(TForm1, StopButtonClick);
    PUBLISHED_METHOD(TForm1, NextButtonClick);
    PUBLISHED_METHOD(TForm1, BackButtonClick);
    PUBLISHED_METHOD(TForm1, Exit1Click);
    PUBLISHED_METHOD(TForm1, Play1Click);
    PUBLISHED_METHOD(TForm1, Next1Click);
    PUBLISHED_METHOD(TForm1, Stop1Click);
    PUBLISHED_METHOD(TForm1, Next2Click);
    PUBLISHED_METHOD(TForm1, PreviousTrack1Click);
    PUBLISHED_METHOD(TForm1, Eject1Click);
    PUBLISHED_METHOD(TForm1, MediaPlayer1Notify);
}

void TForm1::FormShow(TObject*) {
    MediaPlayer1->FileName = "";
    try {
        MediaPlayer1->Open();
    } catch (const Exception&) {
        Application->MessageBox("Error opening compact disc", nullptr, MB_OK);
    }
    if (!DiscPresent(*MediaPlayer1)) {
        ReportRefusedDisc(*MediaPlayer1);
        Application->MessageBox("No disc in CD-ROM drive.\nInsert disc and press Play again", "ERROR", MB_OK);
    }
}

void TForm1::PlayDisc() {
    if (MediaPlayer1->DeviceID() != 0 && DiscPresent(*MediaPlayer1))
        PlayButtonClick(PlayButton);
}

// A play (and Next or Back, which play on from their place while playing) asks to be told how its
// run ends; see MediaPlayer1Notify.
void TForm1::PlayButtonClick(TObject*) {
    MediaPlayer1->Notify = true;
    MediaPlayer1->Play();
    PlayingButtons();
    Playing = true;
    PlayerModel.SetPlayback(TRemotePlayback::Playing);
}

// Stops where the disc is, so the next Play goes on from there: a pause, as the media controls
// show it.
void TForm1::PauseButtonClick(TObject*) {
    MediaPlayer1->Stop();
    StoppedButtons();
    Playing = false;
    PlayerModel.SetPlayback(TRemotePlayback::Paused);
}

void TForm1::StopButtonClick(TObject*) {
    MediaPlayer1->Rewind();
    StoppedButtons();
    Playing = false;
    PlayerModel.SetPlayback(TRemotePlayback::Stopped);
}

void TForm1::NextButtonClick(TObject*) {
    MediaPlayer1->Notify = true;
    MediaPlayer1->Next();
}

void TForm1::BackButtonClick(TObject*) {
    MediaPlayer1->Notify = true;
    MediaPlayer1->Previous();
}

// A run that ended by itself while the buttons show it playing: at the disc's end or for a fault,
// the buttons go back to what Stop leaves, the position kept; a fault other than the disc taken out
// says why.
void TForm1::MediaPlayer1Notify(TObject*) {
    const TMPNotifyValues how = MediaPlayer1->NotifyValue;
    const MCIERROR why = MediaPlayer1->Error(); // before the mode is asked, which resets it
    const std::string reason = MediaPlayer1->ErrorMessage();
    if (how != nvFailure && !(how == nvSuccessful && PauseButton->Enabled()))
        return;
    if (MediaPlayer1->Mode() == mpPlaying)
        return;
    StoppedButtons();
    Playing = false;
    PlayerModel.SetPlayback(TRemotePlayback::Stopped);
    if (how == nvFailure && why != MCIERR_CD_NO_DISC)
        Application->MessageBox(reason, nullptr, MB_ICONEXCLAMATION);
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
