// The desk player under stress: a seeded, repeatable random walk over everything a person can do
// with its window: the transport buttons (when enabled, as a person can only press those), the
// source buttons with a WAV file, a MIDI file and a disc image chosen, a drive that is there or not,
// the timers' ticks and the message loop in between. Whatever order they come in: no crash, no
// hang, every box it brings up answered, and the program still ends through Exit. The seed is
// printed (and can be given in STRESS_SEED) so that a failure can be replayed.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <set>

#include "DeskFixture.h"
#include "DiscImage.h"
#include "MessageBoxCatcher.h"
#include "vcl/Application.h"

namespace {

struct WalkStep {
    const char* name;
    std::function<void()> act;
};

class StressWalkTest : public DeskFormTest {
  protected:
    void TearDown() override {
        unsetenv("MCI_CDAUDIO_DEVICE");
        DeskFormTest::TearDown();
    }
    static void Tick(TTimer* timer, const std::function<void()>& handler) {
        if (timer->Enabled())
            Application->Guard(handler);
    }
    // Presses a button as a person can: only when it is enabled.
    static void Press(TControl* button) {
        if (button->Enabled())
            button->Click();
    }
};

TEST_F(StressWalkTest, ARandomWalkOverEveryControlEndsThroughExit) {
    const char* given = std::getenv("STRESS_SEED");
    const unsigned seed = given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                                           : static_cast<unsigned>(std::random_device{}());
    std::cout << "stress walk seed " << seed << " (STRESS_SEED=" << seed << " replays it)\n";
    RecordProperty("seed", std::to_string(seed));

    const std::string wav = WriteWav(3);
    const std::string midi = WriteMidi(3);
    const std::string cue = tempDir + "/disc.cue";
    discimage::writeDiscImage(cue, {{2 * 75}, {2 * 75}, {75}});
    const std::string noDrive = tempDir + "/gone.cue";
    setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);

    const WalkStep steps[] = {
        {"Play", [&] { Press(form->PlayButton); }},
        {"Pause", [&] { Press(form->PauseButton); }},
        {"Stop", [&] { Press(form->EndButton); }},
        {"Next", [&] { Press(form->NextButton); }},
        {"Back", [&] { Press(form->BackButton); }},
        {"Eject", [&] { Press(form->EjectButton); }},
        {"CD", [&] { Press(form->CDButton); }},
        // As the program runs them: through the application's dispatch, which shows what they raise.
        {"WAV file", [&] { Application->Guard([&] { form->PlayFile(wav); }); }},
        {"MIDI file", [&] { Application->Guard([&] { form->PlayFile(midi); }); }},
        {"the disc back in", [&] { setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1); }},
        {"no drive", [&] { setenv("MCI_CDAUDIO_DEVICE", noDrive.c_str(), 1); }},
        // A timer ticks only while it is enabled.
        {"Timer1 tick", [&] { Tick(form->Timer1, [&] { form->Timer1Timer(form->Timer1); }); }},
        {"Timer2 tick", [&] { Tick(form->Timer2, [&] { form->Timer2Timer(form->Timer2); }); }},
        {"the loop runs", [] { RunEventLoopUntil([] { return false; }, 0.05); }},
    };
    constexpr int walk = 250;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(steps) - 1);
    MessageBoxCatcher boxes;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < walk; ++i) {
        const WalkStep& step = steps[pick(random)];
        SCOPED_TRACE(std::to_string(i) + ": " + step.name);
        step.act();
        ASSERT_FALSE(Application->Terminated()) << "the player ended by itself";
        ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(45)) << "the walk hangs";
    }
    std::set<std::string> texts;
    for (const SeenMessageBox& box : boxes.Seen())
        texts.insert(box.text);
    std::cout << "walked " << walk << " steps; " << boxes.Seen().size() << " boxes answered:";
    for (const std::string& text : texts)
        std::cout << " \"" << text << "\"";
    std::cout << "\n";
    form->ExitButton->Click();
    EXPECT_TRUE(Application->Terminated()) << "Exit ends the player";
    EXPECT_FALSE(CDOpened && form->MediaPlayer1->DeviceID() != 0) << "Exit closes an open disc";
}

} // namespace
