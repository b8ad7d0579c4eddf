// Going between the file modes and the CD mode: which timers run, what the clock and the bar show
// over the ticks that follow, and Play at the end of a disc. Each scenario is a sequence of clicks
// and ticks; a tick runs whichever of the two timers is running, as the message loop would.
#include <cstdlib>
#include <filesystem>

#include "DeskFixture.h"
#include "DiscImage.h"
#include "FileDialogAnswerer.h"
#include "MessageBoxCatcher.h"

namespace {

enum class Do {
    ChooseWav,
    ChooseOtherWav,
    CancelWav,
    CancelMidi,
    Cd,
    Play,
    Pause,
    Stop,
    Next,
    Tick,
    WaitForTheDiscsEnd,
    TakeTheDiscOut,
};

struct Step {
    Do action;
    int times = 1;
};

// What the window shows after the last step.
struct Shown {
    TPlayMode mode;
    bool timer1, timer2;
    std::string time;
    int barPosition, barMax;
    bool play, pause, stop;
    TMPModes device;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
    *out << "mode " << static_cast<int>(s.mode) << " timer1 " << s.timer1 << " timer2 " << s.timer2
         << " time " << s.time << " bar " << s.barPosition << "/" << s.barMax << " play " << s.play
         << " pause " << s.pause << " stop " << s.stop << " device " << s.device;
}

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    Shown expected;
};

class BetweenModesTest : public DeskFormTest {
  protected:
    void SetUp() override {
        DeskFormTest::SetUp();
        cue = tempDir + "/disc.cue";
        setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
        wav = WriteWav(4);
        otherWav = tempDir + "/other.wav";
        std::filesystem::copy_file(wav, otherWav);
    }
    void TearDown() override {
        unsetenv("MCI_CDAUDIO_DEVICE");
        DeskFormTest::TearDown();
    }

    // A new form, and a disc of three tracks of 5, 3 and 1 seconds in the drive.
    void StartScenario() {
        DestroyForm();
        CreateForm();
        discimage::writeDiscImage(cue, {{5 * 75}, {3 * 75}, {1 * 75}});
    }

    void Run(const Step& step) {
        for (int i = 0; i < step.times; ++i)
            RunOnce(step.action);
    }

    void RunOnce(Do action) {
        switch (action) {
        case Do::ChooseWav:
        case Do::ChooseOtherWav:
        case Do::CancelWav: {
            FileDialogAnswerer answerer("Open Wave File", action == Do::CancelWav        ? ""
                                                          : action == Do::ChooseOtherWav ? otherWav
                                                                                         : wav);
            form->WavButton->Click();
            ASSERT_EQ(answerer.Answered(), 1);
            return;
        }
        case Do::CancelMidi: {
            FileDialogAnswerer answerer("Open MIDI File", "");
            form->MIDIButton->Click();
            ASSERT_EQ(answerer.Answered(), 1);
            return;
        }
        case Do::Cd: {
            MessageBoxCatcher boxes;
            form->CDButton->Click();
            ASSERT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
            return;
        }
        case Do::Play:
            return form->PlayButton->Click();
        case Do::Pause:
            return form->PauseButton->Click();
        case Do::Stop:
            return form->EndButton->Click();
        case Do::Next:
            return form->NextButton->Click();
        case Do::Tick:
            if (form->Timer1->Enabled())
                form->Timer1Timer(form->Timer1);
            if (form->Timer2->Enabled())
                form->Timer2Timer(form->Timer2);
            return;
        case Do::WaitForTheDiscsEnd:
            ASSERT_TRUE(RunEventLoopUntil([&] { return form->MediaPlayer1->Mode() == mpStopped; }, 15));
            return;
        case Do::TakeTheDiscOut:
            std::filesystem::remove(cue);
            std::filesystem::remove(std::filesystem::path(cue).replace_extension(".bin"));
            return;
        }
    }

    Shown Now() const {
        TMediaPlayer* player = form->MediaPlayer1;
        return {form->PlayMode,
                form->Timer1->Enabled(),
                form->Timer2->Enabled(),
                form->Time->Caption(),
                form->ProgressBar1->Position(),
                form->ProgressBar1->Max(),
                form->PlayButton->Enabled(),
                form->PauseButton->Enabled(),
                form->EndButton->Enabled(),
                player->DeviceID() != 0 ? player->Mode() : mpNotReady};
    }

    std::string cue, wav, otherWav;
};

TEST_F(BetweenModesTest, TimersClockAndBarFollowTheModeChosen) {
    using TPM = TPlayMode;
    const Scenario scenarios[] = {
        // The CD button stops the file's progress timer: only Timer1 writes the clock and the bar,
        // and nothing resets the buttons while the disc plays.
        {"a file playing, then the CD played",
         {{Do::ChooseWav}, {Do::Play}, {Do::Tick, 6}, {Do::Cd}, {Do::Play}, {Do::Tick, 6}},
         {TPM::CD, true, false, "0:00", 0, 5, false, true, true, mpPlaying}},
        // A cancelled dialog leaves the CD mode: the next Play does not start the file timer.
        {"a CD paused, the WAV dialog cancelled, Play",
         {{Do::Cd}, {Do::Play}, {Do::Pause}, {Do::CancelWav}, {Do::Play}, {Do::Tick, 3}},
         {TPM::CD, true, false, "0:00", 0, 5, false, true, true, mpPlaying}},
        {"a CD paused, the MIDI dialog cancelled, Play",
         {{Do::Cd}, {Do::Play}, {Do::Pause}, {Do::CancelMidi}, {Do::Play}, {Do::Tick, 3}},
         {TPM::CD, true, false, "0:00", 0, 5, false, true, true, mpPlaying}},
        // A file chosen after another has played counts its clock from zero.
        {"a file played for two seconds, then another chosen",
         {{Do::ChooseWav}, {Do::Play}, {Do::Tick, 11}, {Do::Stop}, {Do::ChooseOtherWav}},
         {TPM::WAV, false, false, "00:00", 0, 100, true, false, false, mpStopped}},
        {"the other file played for a tick and a second",
         {{Do::ChooseWav},
          {Do::Play},
          {Do::Tick, 11},
          {Do::Stop},
          {Do::ChooseOtherWav},
          {Do::Play},
          {Do::Tick, 5}},
         {TPM::WAV, false, true, "0:01", 0, 100, false, true, true, mpPlaying}},
        // Play at the end of the disc plays from its start, as Play at the end of a file does.
        {"the disc played to its end, Stop, Play",
         {{Do::Cd}, {Do::Next, 2}, {Do::Play}, {Do::WaitForTheDiscsEnd}, {Do::Stop}, {Do::Play}, {Do::Tick}},
         {TPM::CD, true, false, "0:00", 0, 5, false, true, true, mpPlaying}},
        // A disc taken out by hand resets the bar with the read-outs, as Eject does, and the window
        // shows that nothing plays.
        {"the disc taken out while it plays",
         {{Do::Cd},
          {Do::Next, 2},
          {Do::Play},
          {Do::WaitForTheDiscsEnd},
          {Do::Tick},
          {Do::TakeTheDiscOut},
          {Do::Tick}},
         {TPM::CD, false, false, "00:00", 0, 1, true, false, false, mpNotReady}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        StartScenario();
        for (const Step& step : scenario.steps) {
            Run(step);
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(Now(), scenario.expected);
        if (scenario.expected.mode == TPlayMode::CD && scenario.expected.device == mpPlaying) {
            EXPECT_EQ(MCI_TMSF_TRACK(form->MediaPlayer1->Position()), 1) << "the disc plays from its start";
        }
    }
}

} // namespace
