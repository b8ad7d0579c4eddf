// Playing CDs: the CD source button opens the drive's audio device and checks for a disc, and
// Timer1 follows the disc four times a second: the current track and its length, the time in the
// track and the bar, or, once the disc has gone, the device closed and the read-outs reset.
#include "DeskForm.h"
#include "TimeText.h"
#include "playercommon/MediaPresent.h"
#include "vcl/Application.h"

namespace {

int Minutes(std::uint32_t msf) {
    return MCI_MSF_MINUTE(msf);
}
int Seconds(std::uint32_t msf) {
    return MCI_MSF_SECOND(msf);
}

} // namespace

void TForm1::CDButtonClick(TObject*) {
    PlayMode = TPlayMode::CD;
    // The file's progress timer would go on writing the clock and the bar beside Timer1's CD
    // read-outs, and end the "file" by resetting the buttons while the disc plays.
    Timer2->SetEnabled(false);
    MediaPlayer1->DeviceType = dtCDAudio;
    Screen->SetCursor(crHourGlass);
    MediaPlayer1->FileName = "";
    try {
        MediaPlayer1->Open();
    } catch (const Exception&) {
        Application->MessageBox("Error opening compact disc", nullptr, MB_OK);
    }
    Screen->SetCursor(crArrow);
    // The open closed whatever played before: the disc stands stopped.
    if (EndButton->Enabled())
        ShowStopped();
    PlayerModel.SetSource(TPieceSource::Disc);
    if (MediaPresent()) {
        ShowDiscInfo();
        Timer1->SetEnabled(true);
        PlayButton->SetEnabled(true);
        NextButton->SetEnabled(true);
        BackButton->SetEnabled(true);
        CDOpened = true;
    } else {
        ReportRefusedDisc(*MediaPlayer1);
        Application->MessageBox("No disc in CD-ROM drive.\nInsert disc and push the CD button again", "ERROR",
                                MB_OK);
        MediaPlayer1->Close();
    }
}

void TForm1::PlayDisc() {
    CDButtonClick(CDButton);
    if (PlayButton->Enabled())
        PlayButtonClick(PlayButton);
}

bool TForm1::MediaPresent() {
    return DiscPresent(*MediaPlayer1);
}

void TForm1::ShowDiscInfo() {
    MediaPlayer1->SetTimeFormat(tfTMSF);
    const std::uint32_t tracks = MediaPlayer1->Tracks();
    const std::uint32_t length = MediaPlayer1->Length();
    Trks->SetCaption("Trks " + std::to_string(tracks));
    CDLength->SetCaption("CD Length: " + TimeText(Minutes(length), Seconds(length)));
}

void TForm1::Timer1Timer(TObject*) {
    if (MediaPresent()) {
        UpdateTrackInfo();
        UpdateTrackTime();
        return;
    }
    Timer1->SetEnabled(false);
    MediaPlayer1->Close();
    // Nothing plays without a disc: a window that showed a run shows it stopped.
    if (EndButton->Enabled())
        ShowStopped();
    Trk->SetCaption("Trk 0");
    TrkLength->SetCaption("Trk Length: 00:00");
    Time->SetCaption("00:00");
    Trks->SetCaption("Trks 0");
    CDLength->SetCaption("CD Length: 00:00");
    ProgressBar1->SetPosition(0);
    // The track shown is gone with the disc: the next disc's current track, whatever its number,
    // is shown on the first tick.
    ShownTrack = 0;
}

// What a file shows instead of the disc's figures: the read-outs at their start texts.
void TForm1::ClearDiscReadouts() {
    Trk->SetCaption("Trk 0");
    TrkLength->SetCaption("Trk Length: 00:00");
    Trks->SetCaption("Trks 0");
    CDLength->SetCaption("CD Length: 00:00");
    ShownTrack = 0;
}

// A disc still being read when the CD button opened it shows track 0 until it has been read: its
// number of tracks and length are shown with its first track then.
void TForm1::UpdateTrackInfo() {
    MediaPlayer1->SetTimeFormat(tfTMSF);
    const int track = MCI_TMSF_TRACK(MediaPlayer1->Position());
    if (track == ShownTrack)
        return;
    if (ShownTrack == 0)
        ShowDiscInfo();
    ShownTrack = track;
    const std::uint32_t length = MediaPlayer1->TrackLength(track);
    Trk->SetCaption("Trk " + std::to_string(track));
    TrkLength->SetCaption("Trk Length: " + TimeText(Minutes(length), Seconds(length)));
    ProgressBar1->SetMax(Minutes(length) * 60 + Seconds(length));
}

void TForm1::UpdateTrackTime() {
    MediaPlayer1->SetTimeFormat(tfTMSF);
    const std::uint32_t position = MediaPlayer1->Position();
    const int minutes = MCI_TMSF_MINUTE(position);
    const int seconds = MCI_TMSF_SECOND(position);
    Time->SetCaption(TimeText(minutes, seconds));
    ProgressBar1->SetPosition(minutes * 60 + seconds);
}
