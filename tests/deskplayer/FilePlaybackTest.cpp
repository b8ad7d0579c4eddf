// The progress tick of file playback: the percentage on the bar, the elapsed clock counted in
// ticks, and the reset when the bar reads 100.
#include "DeskFixture.h"
#include "MessageBoxCatcher.h"

namespace {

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
        EXPECT_EQ(form->Time->Caption, c.shown);
        EXPECT_EQ(TickCount, c.tickCount == 5 ? 1 : c.tickCount + 1);
    }
}

TEST_F(DeskFormTest, AFilePlayedToItsEndResetsButtonsAndClock) {
    ElapsedMinutes = ElapsedSeconds = 0;
    TickCount = 1;
    form->PlayMode = TPlayMode::WAV;
    form->MediaPlayer1->FileName = WriteWav(0.6);
    form->MediaPlayer1->Open();
    form->PlayButton->SetEnabled(true);
    form->PlayButton->Click();
    int highest = 0;
    for (int i = 0; i < 300 && form->Timer2->Enabled(); ++i) {
        RunEventLoopFor(0.01);
        highest = std::max(highest, form->ProgressBar1->Position());
    }
    EXPECT_FALSE(form->Timer2->Enabled()) << "the progress timer stops at 100";
    EXPECT_EQ(highest, 100);
    EXPECT_TRUE(form->PlayButton->Enabled());
    EXPECT_FALSE(form->PauseButton->Enabled());
    EXPECT_FALSE(form->EndButton->Enabled());
    EXPECT_EQ(form->Time->Caption, "00:00");
    EXPECT_EQ(form->Status->Caption, "Play") << "the status keeps its word";
    EXPECT_EQ(ElapsedSeconds, 0);
    form->PlayButton->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying) << "Play at the end starts again from the start";
    EXPECT_LT(form->MediaPlayer1->Position(), 300u);
}

TEST_F(DeskFormTest, ATickWithoutADeviceShowsTheErrorOnce) {
    MessageBoxCatcher boxes;
    form->Timer2->SetEnabled(true);
    RunEventLoopFor(1.0);
    form->Timer2->SetEnabled(false);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "No MCI device open.");
}

} // namespace
