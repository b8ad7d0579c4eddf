// Playing files: the WAV and MIDI source buttons choose and open a file, and Timer2 shows the
// share played on the progress bar and counts the elapsed clock, five ticks to the second.
#include <cstdio>
#include <strings.h>

#include "DeskForm.h"
#include "TimeText.h"
#include "vcl/Application.h"

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

} // namespace

int ElapsedMinutes = 0;
int ElapsedSeconds = 0;
int TickCount = 1;

void TForm1::WavButtonClick(TObject*) {
    ChooseFile(TPlayMode::WAV, OpenDialog1);
}

void TForm1::MIDIButtonClick(TObject*) {
    ChooseFile(TPlayMode::MIDI, OpenDialog2);
}

// A cancelled dialog leaves the mode, the timers and the open device as they were: switching the
// mode alone would let a later Play start the file timer over a disc that plays on.
void TForm1::ChooseFile(TPlayMode mode, TOpenDialog* dialog) {
    if (dialog->Execute())
        OpenChosenFile(mode, dialog);
}

// A file given on the command line: chosen as in the dialog its extension belongs to (the MIDI
// dialog's for .mid and .rmi, the WAV dialog's for the rest), then played as Play plays it.
void TForm1::PlayFile(const std::string& path) {
    const bool midi = EndsWithNoCase(path, ".mid") || EndsWithNoCase(path, ".rmi");
    TOpenDialog* dialog = midi ? OpenDialog2 : OpenDialog1;
    dialog->FileName = path;
    OpenChosenFile(midi ? TPlayMode::MIDI : TPlayMode::WAV, dialog);
    if (MediaPlayer1->DeviceID() != 0)
        PlayButtonClick(PlayButton);
}

// The open closes whatever played before, so a window that showed a run shows it stopped; a file
// that cannot be opened leaves Play disabled, as there is nothing to play.
void TForm1::OpenChosenFile(TPlayMode mode, TOpenDialog* dialog) {
    PlayMode = mode;
    MediaPlayer1->DeviceType = dtAutoSelect;
    // The CD read-outs have nothing to show for a file, and their queries would ask a file
    // device for tracks.
    Timer1->SetEnabled(false);
    ClearDiscReadouts();
    MediaPlayer1->FileName = dialog->FileName;
    bool opened = true;
    try {
        MediaPlayer1->Open();
    } catch (const Exception&) {
        opened = false;
        Application->MessageBox("Error opening file", nullptr, MB_ICONEXCLAMATION);
    }
    if (EndButton->Enabled())
        ShowStopped();
    PlayerModel.SetSource(TPieceSource::File);
    PlayButton->SetEnabled(opened);
    // CD mode sets the maximum to a track's length in seconds; the end of a file is seen as the
    // bar reading 100, so it needs the whole range back.
    ProgressBar1->SetMax(100);
    ProgressBar1->SetPosition(0);
    NextButton->SetEnabled(false);
    BackButton->SetEnabled(false);
    ResetElapsedClock();
}

// A new file's clock counts from zero, as its bar does, not on from the last file's count.
void TForm1::ResetElapsedClock() {
    ElapsedMinutes = 0;
    ElapsedSeconds = 0;
    TickCount = 1;
    Time->SetCaption("00:00");
}

void TForm1::Timer2Timer(TObject*) {
    const std::int32_t position = static_cast<std::int32_t>(MediaPlayer1->Position());
    const std::int32_t length = static_cast<std::int32_t>(MediaPlayer1->Length());
    // An empty medium counts as played through, rather than dividing by zero.
    ProgressBar1->SetPosition(length > 0 ? static_cast<int>(position * 100LL / length) : 100);
    AdvanceElapsedClock();
    if (ProgressBar1->Position() == 100)
        FileEnded();
}

void TForm1::AdvanceElapsedClock() {
    if (TickCount == 5) {
        ++ElapsedSeconds;
        TickCount = 0;
    }
    if (ElapsedSeconds >= 60) {
        ElapsedSeconds = 0;
        ++ElapsedMinutes;
    }
    Time->SetCaption(TimeText(ElapsedMinutes, ElapsedSeconds));
    ++TickCount;
}

void TForm1::FileEnded() {
    Timer2->SetEnabled(false);
    PlayButton->SetEnabled(true);
    PauseButton->SetEnabled(false);
    EndButton->SetEnabled(false);
    Time->SetCaption("00:00");
    ElapsedMinutes = 0;
    ElapsedSeconds = 0;
    PlayerModel.SetPlayback(TRemotePlayback::Stopped);
}
