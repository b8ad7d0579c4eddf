// The keyboard's media keys and files dropped on the desk window: a key does what its media-control
// command does (the button's handler, only when it is enabled); a file dropped from a file manager
// (a text/uri-list) plays as if chosen with the WAV or MIDI button, a disc image as the CD drive.
#include <cstdlib>
#include <string>
#include <vector>

#include "DeskFixture.h"
#include "DiscImage.h"
#include "EventLoop.h"
#include "MessageBoxCatcher.h"
#include "deskplayer/DeskRemote.h"
#include "vcl/UriList.h"

namespace {

class WindowInputTest : public DeskFormTest {
  protected:
    void SetUp() override {
        DeskFormTest::SetUp();
        remote = std::make_unique<TDeskRemote>(*form);
        TakeWindowInput(*form, *remote);
    }
    void TearDown() override {
        unsetenv("MCI_CDAUDIO_DEVICE");
        remote.reset();
        DeskFormTest::TearDown();
    }
    std::unique_ptr<TDeskRemote> remote;
};

TEST_F(WindowInputTest, MediaKeysDoWhatTheirButtonsDoWhenTheyAreEnabled) {
    const std::string wav = WriteWav(5);
    form->PlayFile(wav);
    form->EndButton->Click();
    ASSERT_TRUE(form->PlayButton->Enabled());
    const struct {
        const char* what;
        const char* key;
        TMPModes mode;
    } steps[] = {
        {"Play", "XF86AudioPlay", mpPlaying},
        {"Play again: a pause, as one key does both", "XF86AudioPlay", mpPaused},
        {"Play", "XF86AudioPlay", mpPlaying},
        {"Pause", "XF86AudioPause", mpPaused},
        {"Pause with Pause disabled: nothing", "XF86AudioPause", mpPaused},
        {"Next, disabled for a file: nothing", "XF86AudioNext", mpPaused},
        {"Stop", "XF86AudioStop", mpStopped},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        PressKeyInWindow(step.key);
        EXPECT_EQ(form->MediaPlayer1->Mode(), step.mode);
    }
}

TEST_F(WindowInputTest, AFileDroppedPlaysAsIfChosenAndADiscImageAsTheDrive) {
    MessageBoxCatcher boxes;
    const std::string wav = WriteWav(5);
    ASSERT_TRUE(DropTextOnWindow("# from a file manager\r\nfile://" + wav + "\r\n"));
    EXPECT_EQ(form->PlayMode, TPlayMode::WAV);
    EXPECT_EQ(form->OpenDialog1->FileName, wav);
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying);

    const std::string cue = tempDir + "/My Disc.cue";
    discimage::writeDiscImage(cue, {{3 * 75}, {2 * 75}});
    std::string escaped = "file://" + tempDir + "/My%20Disc.cue";
    ASSERT_TRUE(DropTextOnWindow(escaped + "\n"));
    EXPECT_EQ(form->PlayMode, TPlayMode::CD);
    // A loaded machine may take longer than the open waits to read the disc: it shows once read.
    EXPECT_TRUE(RunEventLoopUntil(
        [&] { return form->Trks->Caption() == "Trks 2" && form->MediaPlayer1->Mode() == mpPlaying; }, 10))
        << form->Trks->Caption();
    EXPECT_TRUE(boxes.Seen().empty());
    form->EndButton->Click();
}

TEST(UriList, LocalFilesAreTakenWithTheirEscapesUndone) {
    EXPECT_EQ(
        FilesOfUriList("file:///music/a%20b.wav\r\n#comment\r\nhttp://host/x.wav\r\n"
                       "file://localhost/m/c.mid\nfile://elsewhere/d.wav\n/plain/e.wav\nfile:///bad%zz\n"),
        (std::vector<std::string>{"/music/a b.wav", "/m/c.mid", "/plain/e.wav"}));
    EXPECT_FALSE(FileOfUri("file:///nul%00byte").has_value());
}

} // namespace
