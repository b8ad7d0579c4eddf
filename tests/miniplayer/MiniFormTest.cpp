// The mini player's form on a disc image: the buttons' states after each command, the same from
// the buttons and from the menu, and what each command does to the disc.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <utility>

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

// gtest finds this by argument-dependent lookup, so it must stay in Row's namespace; without it a
// failed comparison would print raw bytes.
void PrintTo(const Row& r, std::ostream* out) {
    *out << "back " << r.back << " play " << r.play << " pause " << r.pause << " stop " << r.stop << " next "
         << r.next << " eject " << r.eject << " Playing " << r.playing;
}

constexpr Row shown{true, true, false, false, true, true, false};
constexpr Row afterPlay{true, false, true, true, true, true, true};
// The same values as shown, so a Row cannot tell a stopped form from one just opened; the tests
// read Mode and Position for that.
constexpr Row afterPauseOrStop{true, true, false, false, true, true, false};

class MiniFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two tracks of 225 CD frames, 3 seconds each at 75 frames a second. The image and the
        // variable naming it must be in place before the form opens its device.
        discimage::writeDiscImage(dir.file("disc.cue"), {{3 * 75}, {3 * 75}});
        setenv("MCI_CDAUDIO_DEVICE", dir.file("disc.cue").c_str(), 1);
        // Playing is a global that outlives the form, so a test that ended while playing would
        // otherwise hand true to the next one.
        Playing = false;
        Application->Initialize();
        Application->Title = "pipquill";
        Application->CreateForm(Form1);
        form = Form1;
        // This catcher lasts only until SetUp returns, so what it saw is copied out, and a test
        // that expects boxes later needs a catcher of its own.
        MessageBoxCatcher boxes;
        form->Show();
        seenAtShow = boxes.Seen();
    }
    void TearDown() override {
        // The form goes while dir still exists, since the fixture's members are destroyed only
        // after TearDown. Form1 points at the same object and must not be left dangling.
        delete form;
        Form1 = nullptr;
        unsetenv("MCI_CDAUDIO_DEVICE");
    }
    // The order must follow Row's members, as the values are matched by position.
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
    // Both conditions must hold in the same poll: a device that passed the point but has stopped
    // does not count.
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
    // In the menu the item that pauses is Next1; the one that moves to the next track is Next2.
    const Commands ways[] = {
        {"buttons", [&] { form->PlayButton->Click(); }, [&] { form->PauseButton->Click(); },
         [&] { form->StopButton->Click(); }},
        {"menu", [&] { form->Play1->Click(); }, [&] { form->Next1->Click(); }, [&] { form->Stop1->Click(); }},
    };
    // Both ways run on the same form: the first ends stopped at the start of track 1, which is
    // where the second begins.
    for (const Commands& way : ways) {
        SCOPED_TRACE(way.name);
        way.play();
        EXPECT_EQ(Buttons(), afterPlay);
        // Frame 30 is 0.4 seconds into the track. Waiting for it sets the paused position apart
        // from the start of the disc, so a Pause that went back there would be noticed.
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

// Nothing plays here, so the positions are exact track starts: 1 to 2, 2 again from the last
// track, then back to 1.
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
    // The form object outlives its window: it can still be asked below, and TearDown deletes it.
    form->Exit1->Click();
    EXPECT_EQ(form->MediaPlayer1->DeviceID(), 0);
    EXPECT_FALSE(form->Showing());
}

// A seeded, repeatable random walk over every button and menu command (each only while enabled, as
// a person can press them), with the disc taken out and put back by hand and the message loop
// running between: no crash, no hang, every box answered, and Exit still closes the window. The
// seed is printed; STRESS_SEED replays a walk.
TEST_F(MiniFormTest, ARandomWalkOverEveryCommandEndsThroughExit) {
    const char* given = std::getenv("STRESS_SEED");
    const unsigned seed = given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                                           : static_cast<unsigned>(std::random_device{}());
    std::cout << "stress walk seed " << seed << " (STRESS_SEED=" << seed << " replays it)\n";
    const std::string disc = dir.file("disc.cue");
    const auto press = [](auto* control) {
        if (control->Enabled())
            control->Click();
    };
    // A seed picks steps by index, so adding, removing or moving an entry changes the walk it
    // replays. Exit is left out because the window must stay open until the loop ends.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Back", [&] { press(form->BackButton); }},
        {"Play", [&] { press(form->PlayButton); }},
        {"Pause", [&] { press(form->PauseButton); }},
        {"Stop", [&] { press(form->StopButton); }},
        {"Next", [&] { press(form->NextButton); }},
        {"Eject", [&] { press(form->EjectButton); }},
        {"menu Play", [&] { press(form->Play1); }},
        {"menu Stop", [&] { press(form->Stop1); }},
        {"menu Next", [&] { press(form->Next1); }},
        {"menu Next track", [&] { press(form->Next2); }},
        {"menu Previous track", [&] { press(form->PreviousTrack1); }},
        {"menu Eject", [&] { press(form->Eject1); }},
        {"the disc taken out",
         [&] {
             // The check lets this step be picked twice in a row: renaming a file that is not
             // there would throw.
             if (std::filesystem::exists(disc))
                 std::filesystem::rename(disc, disc + ".out");
         }},
        {"the disc put back",
         [&] {
             if (std::filesystem::exists(disc + ".out"))
                 std::filesystem::rename(disc + ".out", disc);
         }},
        {"the loop runs", [] { RunEventLoopUntil([] { return false; }, 0.05); }},
    };
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(steps) - 1);
    // Must live through the walk and the Exit after it, so that a box raised by a step gets its
    // answer.
    MessageBoxCatcher boxes;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 250; ++i) {
        const auto& [name, act] = steps[pick(random)];
        SCOPED_TRACE(std::to_string(i) + ": " + name);
        act();
        ASSERT_TRUE(form->Showing()) << "the window closed by itself";
        ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(45)) << "the walk hangs";
    }
    std::cout << "walked 250 steps; " << boxes.Seen().size() << " boxes answered\n";
    form->Exit1->Click();
    EXPECT_FALSE(form->Showing()) << "Exit closes the window";
}

// Runs without the fixture, whose SetUp would put a disc in before the form is shown: here
// later.cue is named but does not exist yet.
TEST(MiniFormStart, AnEmptyDriveShowsTheErrorBoxBeforeTheWindowAndKeepsTheDeviceOpen) {
    TempDir dir;
    setenv("MCI_CDAUDIO_DEVICE", dir.file("later.cue").c_str(), 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    // Starts true, so the check below fails if the handler never runs.
    bool windowUpDuringBox = true;
    MessageBoxCatcher boxes;
    // Wraps the form's own handler to read Showing() as soon as it returns: if the window had come
    // up before the box was answered, this would see it.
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

    // The image appears at the path the variable already names, so Play can now find a disc: one
    // track of 150 frames, 2 seconds long.
    discimage::writeDiscImage(dir.file("later.cue"), {{2 * 75}});
    Form1->PlayButton->Click();
    EXPECT_TRUE(waitUntil([&] { return Form1->MediaPlayer1->Mode() == mpPlaying; }, 10));
    EXPECT_EQ(MCI_TMSF_TRACK(Form1->MediaPlayer1->Position()), 1);
    delete Form1;
    Form1 = nullptr;
    unsetenv("MCI_CDAUDIO_DEVICE");
}

} // namespace
