// The transport row on the real form with a real file open: what each button enables and
// disables, the status word, the progress timer, and errors without a device.
#include "DeskFixture.h"
#include "MessageBoxCatcher.h"

namespace {

// The values index both the names in ActionName and the button array in the state table test, so a
// new or moved action must change all three together.
enum Action { Play, Pause, Stop, Next, Back };

// One row of the state table: the button to press, then everything the form and the media player
// must show straight after it.
struct Step {
    Action action;
    // Expected afterwards: Back, Play, Pause, Stop, Next, Eject enabled; status; Timer2 running.
    bool back, play, pause, stop, next, eject;
    const char* status;
    bool timer;
    TMPModes mode;
};

const char* ActionName(Action a) {
    static const char* const names[] = {"Play", "Pause", "Stop", "Next", "Back"};
    return names[a];
}

// The rows run in order on one form, so each starts from the state the row before left: the second
// Play resumes from a pause, the last one starts from a stop. Next and Back come after Stop, with
// both buttons disabled, and must leave the stopped state as it was.
TEST_F(DeskFormTest, TransportButtonsFollowTheStateTable) {
    form->PlayMode = TPlayMode::WAV;
    form->MediaPlayer1->FileName = WriteWav(5);
    form->MediaPlayer1->Open();
    form->PlayButton->SetEnabled(true); // as choosing a file leaves it
    const Step steps[] = {
        {Play, false, false, true, true, false, true, "Play", true, mpPlaying},
        {Pause, false, true, false, true, false, true, "Pause", false, mpPaused},
        {Play, false, false, true, true, false, true, "Play", true, mpPlaying},
        {Stop, false, true, false, false, false, true, "Stop", false, mpStopped},
        {Next, false, true, false, false, false, true, "Stop", false, mpStopped},
        {Back, false, true, false, false, false, true, "Stop", false, mpStopped},
        {Play, false, false, true, true, false, true, "Play", true, mpPlaying},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(ActionName(s.action));
        // In the order of Action, which picks the button: Stop is 2 and so presses EndButton.
        TBitBtn* buttons[] = {form->PlayButton, form->PauseButton, form->EndButton, form->NextButton,
                              form->BackButton};
        buttons[s.action]->Click();
        EXPECT_EQ(form->BackButton->Enabled(), s.back);
        EXPECT_EQ(form->PlayButton->Enabled(), s.play);
        EXPECT_EQ(form->PauseButton->Enabled(), s.pause);
        EXPECT_EQ(form->EndButton->Enabled(), s.stop);
        EXPECT_EQ(form->NextButton->Enabled(), s.next);
        EXPECT_EQ(form->EjectButton->Enabled(), s.eject);
        EXPECT_EQ(form->Status->Caption(), s.status);
        EXPECT_EQ(form->Timer2->Enabled(), s.timer);
        EXPECT_EQ(form->MediaPlayer1->Mode(), s.mode);
    }
}

TEST_F(DeskFormTest, PlayAfterStopContinuesWhereItStoppedWithTheBarAtZero) {
    form->PlayMode = TPlayMode::WAV;
    form->MediaPlayer1->FileName = WriteWav(5);
    form->MediaPlayer1->Open();
    form->PlayButton->SetEnabled(true);
    form->PlayButton->Click();
    // Playback has to move well off the start first, or continuing could not be told from starting
    // over.
    RunEventLoopUntil([&] { return form->MediaPlayer1->Position() >= 300; }, 10);
    form->EndButton->Click();
    const std::uint32_t stoppedAt = form->MediaPlayer1->Position();
    EXPECT_GT(stoppedAt, 0u);
    // A value other than zero, so that the zero expected below can only come from Play resetting
    // the bar.
    form->ProgressBar1->SetPosition(7);
    form->PlayButton->Click();
    EXPECT_EQ(form->ProgressBar1->Position(), 0);
    // Stopped at 310, for example, the position must now lie from 310 to 709; a restart from the
    // beginning would fall below that.
    EXPECT_GE(form->MediaPlayer1->Position(), stoppedAt);
    EXPECT_LT(form->MediaPlayer1->Position(), stoppedAt + 400);
}

// Nothing is opened here, so Eject raises; the button states and the empty status must be those of
// the untouched form.
TEST_F(DeskFormTest, EjectWithoutADeviceShowsTheErrorAndChangesNothing) {
    MessageBoxCatcher boxes;
    form->EjectButton->Click();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "No MCI device open.");
    EXPECT_EQ(boxes.Seen()[0].caption, "tonequill98");
    EXPECT_EQ(boxes.Seen()[0].icon, "stop");
    EXPECT_TRUE(form->EjectButton->Enabled());
    EXPECT_FALSE(form->PlayButton->Enabled());
    EXPECT_EQ(form->Status->Caption(), "");
}

TEST_F(DeskFormTest, PlayWithoutADeviceStartsTheTimerButChangesNoButton) {
    MessageBoxCatcher boxes;
    form->PlayMode = TPlayMode::WAV;
    // Play is disabled until a source is chosen, so it is enabled by hand to reach its handler
    // without a device.
    form->PlayButton->SetEnabled(true);
    form->PlayButton->Click();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "No MCI device open.");
    EXPECT_TRUE(form->Timer2->Enabled()) << "the timer starts before the operation raises";
    EXPECT_TRUE(form->PlayButton->Enabled());
    EXPECT_FALSE(form->PauseButton->Enabled());
    EXPECT_EQ(form->Status->Caption(), "");
    // Play left the timer running, so it is stopped before the form is torn down.
    form->Timer2->SetEnabled(false);
}

} // namespace
