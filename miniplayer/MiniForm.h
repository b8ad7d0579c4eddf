// The mini player's window: a 170 x 22 strip of six picture buttons over one invisible media
// player opened on the CD drive, with a pop-up menu of the same commands and Exit.
#pragma once

#include "playercommon/CaptionlessForm.h"
#include "playercommon/PlayerModel.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/MediaPlayer.h"
#include "vcl/Menus.h"

// Set by Play, cleared by Pause and Stop; Exit closes the player first while it is set.
extern bool Playing;

class TForm1 : public TCaptionlessForm {
  public:
    explicit TForm1(TComponent* AOwner);

    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Play1 = nullptr;
    TMenuItem* Stop1 = nullptr;
    TMenuItem* Next1 = nullptr;
    TMenuItem* Next2 = nullptr;
    TMenuItem* PreviousTrack1 = nullptr;
    TMenuItem* Eject1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;
    TPanel* Panel1 = nullptr;
    TSpeedButton* BackButton = nullptr;
    TSpeedButton* PlayButton = nullptr;
    TSpeedButton* PauseButton = nullptr;
    TSpeedButton* StopButton = nullptr;
    TSpeedButton* NextButton = nullptr;
    TSpeedButton* EjectButton = nullptr;
    // What plays, as the desktop's media controls show it; the handlers keep it told.
    TPlayerModel PlayerModel;

    void FormShow(TObject* Sender);
    void PlayButtonClick(TObject* Sender);
    void PauseButtonClick(TObject* Sender);
    void StopButtonClick(TObject* Sender);
    void NextButtonClick(TObject* Sender);
    void BackButtonClick(TObject* Sender);
    void EjectButtonClick(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void Play1Click(TObject* Sender);
    void Next1Click(TObject* Sender);
    void Stop1Click(TObject* Sender);
    void Next2Click(TObject* Sender);
    void PreviousTrack1Click(TObject* Sender);
    void Eject1Click(TObject* Sender);
    void MediaPlayer1Notify(TObject* Sender);
    // A disc image given outside the window (the drive of this run): Play, once the window shows
    // a disc.
    void PlayDisc();

  private:
    void PublishComponents();
    void PublishHandlers();
    // Play's button states; Pause and Stop share StoppedButtons.
    void PlayingButtons();
    void StoppedButtons();
};

extern TForm1* Form1;
