// What the window shows when a run ends without a click, and when one source replaces another: the
// window follows what plays, told by the media player's notifications.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DeskFixture.h"
#include "DiscImage.h"
#include "EventLoop.h"
#include "FileDialogAnswerer.h"
#include "MessageBoxCatcher.h"

namespace {

class RunEndTest : public DeskFormTest {
  public:
    void TearDown() override {
        unsetenv("MCI_CDAUDIO_DEVICE");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        DeskFormTest::TearDown();
    }
    // A disc of two tracks, 1 and 2 seconds long, in a virtual drive.
    void InsertDisc() {
        const std::string cue = tempDir + "/disc.cue";
        discimage::writeDiscImage(cue, {{75}, {2 * 75}});
        setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
    }
    void ChooseWav(double seconds) {
        FileDialogAnswerer answerer("Open Wave File", WriteWav(seconds));
        form->WavButton->Click();
    }
    void OpenCd() {
        MessageBoxCatcher boxes;
        form->CDButton->Click();
        ASSERT_TRUE(boxes.Seen().empty());
        ASSERT_TRUE(RunEventLoopUntil([&] { return form->MediaPlayer1->Tracks() > 0; }, 10));
    }
    // The transport row and the status: what Stop leaves, or what Play leaves.
    void ExpectStopped() {
        EXPECT_EQ(form->Status->Caption(), "Stop");
        EXPECT_TRUE(form->PlayButton->Enabled());
        EXPECT_FALSE(form->PauseButton->Enabled());
        EXPECT_FALSE(form->EndButton->Enabled());
        EXPECT_FALSE(form->Timer2->Enabled()) << "the clock goes on counting";
        EXPECT_EQ(form->PlayerModel.Playback(), TRemotePlayback::Stopped);
    }
};

// No sound output at all: Play returns at once, its run fails, and the window stops and says why;
// Play plays again once an output is there. Each source in a process of its own: SDL's audio,
// once started with a driver, stays with it while any output of the process holds it.
void ExpectAPlayWithoutOutputToStopAndSayWhy(RunEndTest& test, TForm1& form) {
    MessageBoxCatcher boxes;
    form.PlayButton->Click();
    EXPECT_EQ(form.Status->Caption(), "Play");
    ASSERT_TRUE(RunEventLoopUntil([&] { return !boxes.Seen().empty(); }, 30)) << "the failure was not said";
    EXPECT_EQ(boxes.Seen()[0].text, "No audio output is available.");
    test.ExpectStopped();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    form.PlayButton->Click();
    EXPECT_TRUE(RunEventLoopUntil([&] { return form.MediaPlayer1->Mode() == mpPlaying; }, 10))
        << "Play plays again once an output is there";
    form.EndButton->Click();
}

TEST_F(RunEndTest, AFilePlayedWithoutOutputEndsAsAStopThatSaysWhy) {
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    ChooseWav(3);
    ExpectAPlayWithoutOutputToStopAndSayWhy(*this, *form);
}

TEST_F(RunEndTest, ADiscPlayedWithoutOutputEndsAsAStopThatSaysWhy) {
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    InsertDisc();
    OpenCd();
    ExpectAPlayWithoutOutputToStopAndSayWhy(*this, *form);
}

TEST_F(RunEndTest, AFileCutShortWhilePlayingEndsAsAStopThatSaysWhy) {
    const std::string path = WriteWav(6);
    FileDialogAnswerer answerer("Open Wave File", path);
    form->WavButton->Click();
    MessageBoxCatcher boxes;
    form->PlayButton->Click();
    ASSERT_TRUE(RunEventLoopUntil([&] { return form->MediaPlayer1->Position() > 0; }, 10));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    ASSERT_TRUE(RunEventLoopUntil([&] { return !boxes.Seen().empty(); }, 20));
    EXPECT_EQ(boxes.Seen()[0].text, "The device or the medium failed while being read.");
    ExpectStopped();
    EXPECT_LT(form->MediaPlayer1->Length(), 3500u);
}

// At the disc's end the window shows what Stop leaves, and Play plays the disc from its start.
TEST_F(RunEndTest, TheDiscsEndLeavesTheWindowAsAfterStop) {
    InsertDisc();
    OpenCd();
    form->NextButton->Click();
    form->PlayButton->Click();
    ASSERT_TRUE(RunEventLoopUntil([&] { return form->Status->Caption() == "Stop"; }, 15));
    ExpectStopped();
    form->PlayButton->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(MCI_TMSF_TRACK(form->MediaPlayer1->Position()), 1) << "the disc plays from its start";
    form->EndButton->Click();
}

// One source replacing another: the open closes what played, so the window shows the new one
// stopped; a file shows none of the disc's figures; a file that cannot be opened leaves nothing to
// play.
TEST_F(RunEndTest, ASourceChosenWhileAnotherPlaysShowsItsOwnState) {
    InsertDisc();
    ChooseWav(5);
    form->PlayButton->Click();
    OpenCd();
    ExpectStopped();
    EXPECT_EQ(form->Trks->Caption(), "Trks 2");

    form->PlayButton->Click();
    form->Timer1Timer(form->Timer1);
    ASSERT_EQ(form->Trk->Caption(), "Trk 1");
    ChooseWav(5);
    EXPECT_EQ(form->Trk->Caption(), "Trk 0");
    EXPECT_EQ(form->TrkLength->Caption(), "Trk Length: 00:00");
    EXPECT_EQ(form->Trks->Caption(), "Trks 0");
    EXPECT_EQ(form->CDLength->Caption(), "CD Length: 00:00");
    ExpectStopped();

    const std::string bad = tempDir + "/bad.wav";
    std::ofstream(bad) << "not a sound";
    MessageBoxCatcher boxes;
    form->PlayFile(bad);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Error opening file");
    EXPECT_FALSE(form->PlayButton->Enabled()) << "Play would only meet \"No MCI device open\"";
}

} // namespace
