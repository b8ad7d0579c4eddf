/*
 * Builds the desk player's window and handles its showing and its exit. The constructor publishes
 * components and handlers by name, reads the form description, then hands the media player to the
 * player model. Showing the form gives it its own cursor, and leaving closes the media player
 * first if a disc was opened.
 */
#include "DeskForm.h"

TForm1* Form1 = nullptr;
bool CDOpened = false;

// Both publish calls come before ReadForm, which needs the names to fill the fields and connect
// the events. Attach comes last because MediaPlayer1 is null until the form has been read.
TForm1::TForm1(TComponent* AOwner) : TCaptionlessForm(AOwner) {
    PublishComponents();
    PublishHandlers();
    ReadForm("TFORM1");
    PlayerModel.Attach(*MediaPlayer1);
}

void TForm1::PublishComponents() {
    PUBLISHED_FIELD(Panel1);
    PUBLISHED_FIELD(ExitButton);
    PUBLISHED_FIELD(Bevel1);
    PUBLISHED_FIELD(Bevel2);
    PUBLISHED_FIELD(Label1);
    PUBLISHED_FIELD(WavButton);
    PUBLISHED_FIELD(MIDIButton);
    PUBLISHED_FIELD(CDButton);
    PUBLISHED_FIELD(Label2);
    PUBLISHED_FIELD(Label3);
    PUBLISHED_FIELD(Label4);
    PUBLISHED_FIELD(Label6);
    PUBLISHED_FIELD(Panel2);
    PUBLISHED_FIELD(Time);
    PUBLISHED_FIELD(Trk);
    PUBLISHED_FIELD(TrkLength);
    PUBLISHED_FIELD(Trks);
    PUBLISHED_FIELD(CDLength);
    PUBLISHED_FIELD(Status);
    PUBLISHED_FIELD(ProgressBar1);
    PUBLISHED_FIELD(EndButton);
    PUBLISHED_FIELD(PlayButton);
    PUBLISHED_FIELD(PauseButton);
    PUBLISHED_FIELD(EjectButton);
    PUBLISHED_FIELD(BackButton);
    PUBLISHED_FIELD(NextButton);
    PUBLISHED_FIELD(MediaPlayer1);
    PUBLISHED_FIELD(Timer1);
    PUBLISHED_FIELD(OpenDialog1);
    PUBLISHED_FIELD(Timer2);
    PUBLISHED_FIELD(OpenDialog2);
}

void TForm1::PublishHandlers() {
    PUBLISHED_METHOD(TForm1, FormShow);
    PUBLISHED_METHOD(TForm1, ExitButtonClick);
    PUBLISHED_METHOD(TForm1, PlayButtonClick);
    PUBLISHED_METHOD(TForm1, PauseButtonClick);
    PUBLISHED_METHOD(TForm1, EndButtonClick);
    PUBLISHED_METHOD(TForm1, NextButtonClick);
    PUBLISHED_METHOD(TForm1, BackButtonClick);
    PUBLISHED_METHOD(TForm1, EjectButtonClick);
    PUBLISHED_METHOD(TForm1, WavButtonClick);
    PUBLISHED_METHOD(TForm1, MIDIButtonClick);
    PUBLISHED_METHOD(TForm1, Timer2Timer);
    PUBLISHED_METHOD(TForm1, CDButtonClick);
    PUBLISHED_METHOD(TForm1, Timer1Timer);
    PUBLISHED_METHOD(TForm1, MediaPlayer1Notify);
}

void TForm1::FormShow(TObject*) {
    // The cursor is registered under crScope before the form selects that number.
    Screen->SetCursors(crScope, LoadCursorA(HInstance, "SCOPE"));
    SetCursor(crScope);
}

void TForm1::ExitButtonClick(TObject*) {
    // CDButtonClick sets CDOpened only after finding a disc present.
    if (CDOpened)
        MediaPlayer1->Close();
    Close();
}
