#include "DeskForm.h"

TForm1* Form1 = nullptr;
bool CDOpened = false;

TForm1::TForm1(TComponent* AOwner) : TCaptionlessForm(AOwner) {
    PublishComponents();
    PublishHandlers();
    ReadForm("TFORM1");
}

void TForm1::PublishComponents() {
    PublishField("Panel1", Panel1);
    PublishField("ExitButton", ExitButton);
    PublishField("Bevel1", Bevel1);
    PublishField("Bevel2", Bevel2);
    PublishField("Label1", Label1);
    PublishField("WavButton", WavButton);
    PublishField("MIDIButton", MIDIButton);
    PublishField("CDButton", CDButton);
    PublishField("Label2", Label2);
    PublishField("Label3", Label3);
    PublishField("Label4", Label4);
    PublishField("Label6", Label6);
    PublishField("Panel2", Panel2);
    PublishField("Time", Time);
    PublishField("Trk", Trk);
    PublishField("TrkLength", TrkLength);
    PublishField("Trks", Trks);
    PublishField("CDLength", CDLength);
    PublishField("Status", Status);
    PublishField("ProgressBar1", ProgressBar1);
    PublishField("EndButton", EndButton);
    PublishField("PlayButton", PlayButton);
    PublishField("PauseButton", PauseButton);
    PublishField("EjectButton", EjectButton);
    PublishField("BackButton", BackButton);
    PublishField("NextButton", NextButton);
    PublishField("MediaPlayer1", MediaPlayer1);
    PublishField("Timer1", Timer1);
    PublishField("OpenDialog1", OpenDialog1);
    PublishField("Timer2", Timer2);
    PublishField("OpenDialog2", OpenDialog2);
}

void TForm1::PublishHandlers() {
    PublishMethod("FormShow", &TForm1::FormShow);
    PublishMethod("ExitButtonClick", &TForm1::ExitButtonClick);
    PublishMethod("PlayButtonClick", &TForm1::PlayButtonClick);
    PublishMethod("PauseButtonClick", &TForm1::PauseButtonClick);
    PublishMethod("EndButtonClick", &TForm1::EndButtonClick);
    PublishMethod("NextButtonClick", &TForm1::NextButtonClick);
    PublishMethod("BackButtonClick", &TForm1::BackButtonClick);
    PublishMethod("EjectButtonClick", &TForm1::EjectButtonClick);
    PublishMethod("WavButtonClick", &TForm1::WavButtonClick);
    PublishMethod("MIDIButtonClick", &TForm1::MIDIButtonClick);
    PublishMethod("Timer2Timer", &TForm1::Timer2Timer);
    PublishMethod("CDButtonClick", &TForm1::CDButtonClick);
    PublishMethod("Timer1Timer", &TForm1::Timer1Timer);
}

void TForm1::FormShow(TObject*) {
    Screen->SetCursors(crScope, LoadCursorA(HInstance, "SCOPE"));
    SetCursor(crScope);
}

void TForm1::ExitButtonClick(TObject*) {
    if (CDOpened)
        MediaPlayer1->Close();
    Close();
}
