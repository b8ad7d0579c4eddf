// The progress tick of file playback: the percentage on the bar, the elapsed clock counted in
// ticks, and the reset when the bar reads 100.
#include <filesystem>

#include "DeskFixture.h"
#include "FileDialogAnswerer.h"
#include "MessageBoxCatcher.h"

namespace {

// Calls the tick handler directly with the counters set by hand, so no real time passes and each
// row stands alone. TickCount runs from 1 to 5, and the tick that finds 5 completes a second: 0:59
// at count 5 turns to 1:00, while 3:42 at count 2 keeps its text and only moves the count to 3.
TEST_F(DeskFormTest, ElapsedClockCountsFiveTicksToTheSecond) {
    form->MediaPlayer1->FileName = WriteWav(1);
    form->MediaPlayer1->Open();
    const struct {
        int minutes, seconds, tickCount;
        const char* shown;
    } cases[] = {
        {0, 8, 5, "0:09"},  {0, 9, 5, "0:10"},    {0, 59, 5, "1:00"},
        {3, 42, 2, "3:42"}, {11, 59, 5, "12:00"}, {0, 0, 1, "0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ElapsedMinutes = c.minutes;
        ElapsedSeconds = c.seconds;
        TickCount = c.tickCount;
        form->Timer2Timer(form->Timer2);
        EXPECT_EQ(form->Time->Caption(), c.shown);
        // The count starts over at 1, not 0; from 0 the next second would take six ticks.
        EXPECT_EQ(TickCount, c.tickCount == 5 ? 1 : c.tickCount + 1);
    }
}

TEST_F(DeskFormTest, AFilePlayedToItsEndResetsButtonsAndClock) {
    ElapsedMinutes = ElapsedSeconds = 0;
    TickCount = 1;
    form->PlayMode = TPlayMode::WAV;
    form->MediaPlayer1->FileName = WriteWav(0.6);
    form->MediaPlayer1->Open();
    // The file was opened on the media player itself, not through the form's dialog, so the test
    // enables Play before clicking it.
    form->PlayButton->SetEnabled(true);
    form->PlayButton->Click();
    int highest = 0;
    RunEventLoopUntil(
        [&] {
            // Sampled before the timer is checked, so the position left by the last tick still
            // counts.
            highest = std::max(highest, form->ProgressBar1->Position());
            return !form->Timer2->Enabled();
        },
        10);
    EXPECT_FALSE(form->Timer2->Enabled()) << "the progress timer stops at 100";
    EXPECT_EQ(highest, 100);
    EXPECT_TRUE(form->PlayButton->Enabled());
    EXPECT_FALSE(form->PauseButton->Enabled());
    EXPECT_FALSE(form->EndButton->Enabled());
    EXPECT_EQ(form->Time->Caption(), "00:00");
    EXPECT_EQ(form->Status->Caption(), "Play") << "the status keeps its word";
    EXPECT_EQ(ElapsedSeconds, 0);
    form->PlayButton->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying) << "Play at the end starts again from the start";
    // Positions are in milliseconds, so in this 600 ms file anything under 300 rules out a start
    // from the end.
    EXPECT_LT(form->MediaPlayer1->Position(), 300u);
}

// A file chosen in either dialog stops the CD read-outs' timer and gives the bar its whole range
// back (CD mode may have set the maximum to a short track's seconds); a cancel changes nothing,
// not even the mode.
TEST_F(DeskFormTest, AFileChosenStopsTheCdTimerAndSetsTheBarBackToAHundred) {
    struct Case {
        const char* dialog;
        bool midi;
        bool chosen;
    };
    const Case cases[] = {
        {"Open Wave File", false, true},
        {"Open MIDI File", true, true},
        {"Open Wave File", false, false},
        {"Open MIDI File", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + (c.chosen ? " chosen" : " cancelled"));
        form->PlayMode = TPlayMode::CD;
        form->Timer1->SetEnabled(true);
        // 30 and 12 differ from the 100 and 0 a chosen file must leave, so a reset and an
        // untouched bar can be told apart.
        form->ProgressBar1->SetMax(30);
        form->ProgressBar1->SetPosition(12);
        // An empty path makes the answerer cancel. It is set up before the click, which brings up
        // the dialog.
        FileDialogAnswerer answerer(c.dialog, c.chosen ? (c.midi ? WriteMidi(1) : WriteWav(0.5)) : "");
        (c.midi ? form->MIDIButton : form->WavButton)->Click();
        EXPECT_EQ(answerer.Answered(), 1);
        EXPECT_EQ(form->PlayMode, !c.chosen ? TPlayMode::CD : c.midi ? TPlayMode::MIDI : TPlayMode::WAV);
        EXPECT_EQ(form->Timer1->Enabled(), !c.chosen);
        EXPECT_EQ(form->ProgressBar1->Max(), c.chosen ? 100 : 30);
        EXPECT_EQ(form->ProgressBar1->Position(), c.chosen ? 0 : 12);
        if (c.chosen) {
            EXPECT_EQ(form->MediaPlayer1->FileName,
                      std::string(tempDir) + (c.midi ? "/tune.mid" : "/tone.wav"));
        }
    }
    // The last case is a cancel, which leaves the timer running.
    form->Timer1->SetEnabled(false);
}

// Plays the file chosen in a dialog from Play until the progress timer stops by itself; returns
// whether it did within the deadline, with the highest bar position seen.
bool PlayToTheEnd(TForm1* form, int& highest, const std::function<void()>& whilePlaying = {}) {
    form->PlayButton->Click();
    if (whilePlaying)
        whilePlaying();
    highest = 0;
    // A timer that is not running also ends this wait, so true alone does not prove that anything
    // played; callers check `highest` as well.
    return RunEventLoopUntil(
        [&] {
            highest = std::max(highest, form->ProgressBar1->Position());
            return !form->Timer2->Enabled();
        },
        20);
}

TEST_F(DeskFormTest, AMidiFileChosenInItsDialogPlaysToItsEndAfterCdModeShortenedTheBar) {
    ElapsedMinutes = ElapsedSeconds = 0;
    TickCount = 1;
    // Stands in for a short CD track. Were the maximum still 30 after the dialog, the bar could
    // not reach the 100 at which the run ends.
    form->ProgressBar1->SetMax(30);
    FileDialogAnswerer answerer("Open MIDI File", WriteMidi(2));
    form->MIDIButton->Click();
    ASSERT_EQ(form->MediaPlayer1->Length(), 2000u) << "the MIDI file is open";
    int highest = 0;
    ASSERT_TRUE(PlayToTheEnd(form, highest)) << "the end of the file was seen";
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(form->MediaPlayer1->Position(), 2000u);
    EXPECT_TRUE(form->PlayButton->Enabled());
    EXPECT_FALSE(form->PauseButton->Enabled());
    EXPECT_EQ(form->Time->Caption(), "00:00");
}

TEST_F(DeskFormTest, ATickWithoutADeviceShowsTheErrorOnce) {
    MessageBoxCatcher boxes;
    int ticks = 0;
    // Keeps the form's own handler, so that the counting wrapper can pass each tick on to it.
    const TNotifyEvent tick = form->Timer2->OnTimer;
    form->Timer2->OnTimer = [&](TObject* sender) {
        ++ticks;
        tick(sender);
    };
    form->Timer2->SetEnabled(true);
    // Several ticks must pass, since a box repeated on each tick would not show after just one.
    EXPECT_TRUE(RunEventLoopUntil([&] { return ticks >= 4; }, 10));
    // The wrapper refers to this test's locals, so the timer must not fire once they are gone.
    form->Timer2->SetEnabled(false);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "No MCI device open.");
}

} // namespace
