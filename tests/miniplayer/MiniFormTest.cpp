// The mini player's form on a disc image: the buttons' states after each command, the same from
// the buttons and from the menu, and what each command does to the disc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "DiscImage.h"
#include "MessageBoxCatcher.h"
#include "TestAudio.h"
#include "miniplayer/MiniForm.h"
#include "vcl/Application.h"

namespace {

// The enabled state of the six buttons, then Playing.
struct Row {
    bool back, play, pause, stop, next, eject, playing;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* out) {
    *out << "back " << r.back << " play " << r.play << " pause " << r.pause << " stop " << r.stop << " next "
         << r.next << " eject " << r.eject << " Playing " << r.playing;
}

constexpr Row shown{true, true, false, false, true, true, false};
constexpr Row afterPlay{true, false, true, true, true, true, true};
constexpr Row afterPauseOrStop{true, true, false, false, true, true, false};

class MiniFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        discimage::writeDiscImage(dir.file("disc.cue"), {{3 * 75}, {3 * 75}});
        setenv("MCI_CDAUDIO_DEVICE", dir.file("disc.cue").c_str(), 1);
        Playing = false;
        Application->Initialize();
        Application->Title = "pipquill";
        Application->CreateForm(Form1);
        form = Form1;
        MessageBoxCatcher boxes;
        form->Show();
        seenAtShow = boxes.Seen();
    }
    void TearDown() override {
        delete form;
        Form1 = nullptr;
        unsetenv("MCI_CDAUDIO_DEVICE");
    }
    Row Buttons() const {
        return {form->BackButton->Enabled(),
                form->PlayButton->Enabled(),
                form->PauseButton->Enabled(),
                form->StopButton->Enabled(),
                form->NextButton->Enabled(),
                form->EjectButton->Enabled(),
                Playing};
    }
    std::uint32_t Position() { return form->MediaPlayer1->Position(); }
    bool PlayedPast(std::uint32_t tmsf) {
        return waitUntil([&] { return Position() > tmsf && form->MediaPlayer1->Mode() == mpPlaying; }, 10);
    }

    TempDir dir;
    TForm1* form = nullptr;
    std::vector<SeenMessageBox> seenAtShow;
};

TEST_F(MiniFormTest, StartsWithTheDiscOpenAndNoBox) {
    EXPECT_TRUE(seenAtShow.empty());
    EXPECT_EQ(Buttons(), shown);
    EXPECT_NE(form->MediaPlayer1->DeviceID(), 0);
    EXPECT_EQ(form->MediaPlayer1->TimeFormat(), tfTMSF);
    EXPECT_EQ(form->MediaPlayer1->Tracks(), 2u);
}

// Each command from its button and from its menu item: the same rows, and the same effect on the
// disc (Pause stops where the disc is, Stop goes back to the start of track 1).
TEST_F(MiniFormTest, ButtonsAndMenuCommandsGiveTheSameRows) {
    struct Commands {
        const char* name;
        std::function<void()> play, pause, stop;
    };
    const Commands ways[] = {
        {"buttons", [&] { form->PlayButton->Click(); }, [&] { form->PauseButton->Click(); },
         [&] { form->StopButton->Click(); }},
        {"menu", [&] { form->Play1->Click(); }, [&] { form->Next1->Click(); }, [&] { form->Stop1->Click(); }},
    };
    for (const Commands& way : ways) {
        SCOPED_TRACE(way.name);
        way.play();
        EXPECT_EQ(Buttons(), afterPlay);
        ASSERT_TRUE(PlayedPast(MCI_MAKE_TMSF(1, 0, 0, 30)));
        way.play(); // again while playing: the same row
        EXPECT_EQ(Buttons(), afterPlay);

        way.pause();
        EXPECT_EQ(Buttons(), afterPauseOrStop);
        EXPECT_EQ(form->MediaPlayer1->Mode(), mpStopped);
        const std::uint32_t pausedAt = Position();
        EXPECT_GT(pausedAt, MCI_MAKE_TMSF(1, 0, 0, 30));
        way.pause(); // again while stopped: the same row
        EXPECT_EQ(Buttons(), afterPauseOrStop);
        EXPECT_EQ(Position(), pausedAt);

        way.play();
        EXPECT_GE(Position(), pausedAt) << "Play after Pause goes on where it paused";
        way.stop();
        EXPECT_EQ(Buttons(), afterPauseOrStop);
        EXPECT_EQ(Position(), MCI_MAKE_TMSF(1, 0, 0, 0)) << "Stop goes back to the start of the disc";
        way.stop();
        EXPECT_EQ(Buttons(), afterPauseOrStop);
    }
}

TEST_F(MiniFormTest, NextAndBackMoveByTracksAndChangeNoButton) {
    form->NextButton->Click();
    EXPECT_EQ(Position(), MCI_MAKE_TMSF(2, 0, 0, 0));
    form->Next2->Click();
    EXPECT_EQ(Position(), MCI_MAKE_TMSF(2, 0, 0, 0)) << "the last track's next is its own start";
    form->PreviousTrack1->Click();
    EXPECT_EQ(Position(), MCI_MAKE_TMSF(1, 0, 0, 0));
    EXPECT_EQ(Buttons(), shown);
}

TEST_F(MiniFormTest, TheEjectButtonDoesNothingAndTheMenuEjects) {
    form->EjectButton->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpStopped) << "the button has no handler";
    form->Eject1->Click();
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpOpen) << "the menu's Eject opens the tray";
    EXPECT_EQ(Buttons(), shown);
}

TEST_F(MiniFormTest, ExitWhilePlayingClosesTheDeviceFirst) {
    form->PlayButton->Click();
    ASSERT_TRUE(Playing);
    form->Exit1->Click();
    EXPECT_EQ(form->MediaPlayer1->DeviceID(), 0);
    EXPECT_FALSE(form->Showing());
}

TEST(MiniFormStart, AnEmptyDriveShowsTheErrorBoxBeforeTheWindowAndKeepsTheDeviceOpen) {
    TempDir dir;
    setenv("MCI_CDAUDIO_DEVICE", dir.file("later.cue").c_str(), 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    bool windowUpDuringBox = true;
    MessageBoxCatcher boxes;
    Form1->OnShow = [&](TObject* sender) {
        Form1->FormShow(sender);
        windowUpDuringBox = Form1->Showing();
    };
    Form1->Show();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "No disc in CD-ROM drive.\nInsert disc and press Play again");
    EXPECT_EQ(boxes.Seen()[0].caption, "ERROR");
    EXPECT_EQ(boxes.Seen()[0].icon, "");
    EXPECT_FALSE(windowUpDuringBox);
    ASSERT_NE(Form1->MediaPlayer1->DeviceID(), 0) << "the device stays open";

    discimage::writeDiscImage(dir.file("later.cue"), {{2 * 75}});
    Form1->PlayButton->Click();
    EXPECT_TRUE(waitUntil([&] { return Form1->MediaPlayer1->Mode() == mpPlaying; }, 10));
    EXPECT_EQ(MCI_TMSF_TRACK(Form1->MediaPlayer1->Position()), 1);
    delete Form1;
    Form1 = nullptr;
    unsetenv("MCI_CDAUDIO_DEVICE");
}

} // namespace
