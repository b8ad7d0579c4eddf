// The desk player's window: a 640 x 90 strip with the source buttons, the transport row and the
// black display, over one invisible media player.
#pragma once

#include "playercommon/CaptionlessForm.h"
#include "playercommon/PlayerModel.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/MediaPlayer.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

// The source chosen last with the source buttons.
enum class TPlayMode { None = 0, CD = 1, WAV = 2, MIDI = 3 };

// The cursor number under which the form registers its "SCOPE" cursor.
constexpr TCursor crScope = 1;

// Set once a disc has been opened; Exit then closes the player first.
extern bool CDOpened;
// The elapsed clock of file playback: counted in ticks of Timer2, not read from the device.
extern int ElapsedMinutes;
extern int ElapsedSeconds;
extern int TickCount;

class TForm1 : public TCaptionlessForm {
  public:
    explicit TForm1(TComponent* AOwner);

    TPanel* Panel1 = nullptr;
    TSpeedButton* ExitButton = nullptr;
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    TLabel* Label1 = nullptr;
    TSpeedButton* WavButton = nullptr;
    TSpeedButton* MIDIButton = nullptr;
    TSpeedButton* CDButton = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label6 = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* Time = nullptr;
    TLabel* Trk = nullptr;
    TLabel* TrkLength = nullptr;
    TLabel* Trks = nullptr;
    TLabel* CDLength = nullptr;
    TLabel* Status = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TBitBtn* EndButton = nullptr;
    TBitBtn* PlayButton = nullptr;
    TBitBtn* PauseButton = nullptr;
    TBitBtn* EjectButton = nullptr;
    TBitBtn* BackButton = nullptr;
    TBitBtn* NextButton = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;
    TTimer* Timer1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TTimer* Timer2 = nullptr;
    TOpenDialog* OpenDialog2 = nullptr;

    TPlayMode PlayMode = TPlayMode::None;
    // The track number the display shows.
    int ShownTrack = 0;
    // What plays, as the desktop's media controls show it; the handlers keep it told.
    TPlayerModel PlayerModel;

    void FormShow(TObject* Sender);
    void ExitButtonClick(TObject* Sender);
    void PlayButtonClick(TObject* Sender);
    void PauseButtonClick(TObject* Sender);
    void EndButtonClick(TObject* Sender);
    void NextButtonClick(TObject* Sender);
    void BackButtonClick(TObject* Sender);
    void EjectButtonClick(TObject* Sender);
    void WavButtonClick(TObject* Sender);
    void MIDIButtonClick(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void CDButtonClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void MediaPlayer1Notify(TObject* Sender);

    // Opens and plays a file named outside the window (the command line), as if chosen in its
    // dialog: the same handler and the same box when it cannot be opened.
    void PlayFile(const std::string& path);
    // A disc image given outside the window (the CD drive of this run): the CD button, then Play.
    void PlayDisc();

    bool MediaPresent();
    void ShowDiscInfo();
    void UpdateTrackInfo();
    void UpdateTrackTime();

  private:
    void PublishComponents();
    void PublishHandlers();
    void ChooseFile(TPlayMode mode, TOpenDialog* dialog);
    void OpenChosenFile(TPlayMode mode, TOpenDialog* dialog);
    void AdvanceElapsedClock();
    void ResetElapsedClock();
    void FileEnded();
    // The transport row and the status as after Stop, the progress timer stopped: what the window
    // shows once nothing plays any more although it showed a run.
    void ShowStopped();
    void ClearDiscReadouts();
};

extern TForm1* Form1;
