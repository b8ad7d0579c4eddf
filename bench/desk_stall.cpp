// desk_stall: how long the desk player's message loop can be held up by what a user does.
//
//   desk_stall WAV MIDI CUE
//
// Creates the desk player's form from its own description and shows it, as the program does, and
// runs a probe on the message loop: a 5 ms timeout that notes how late it comes each time. Then it
// presses the buttons a user presses, 400 ms apart with the loop running in between: for the WAV
// file and then the MIDI file (opened as the command line opens a file: the WAV or MIDI button's
// handler, then Play) open and play, pause, play, stop, next, play and eject; for the disc image
// (the drive, MCI_CDAUDIO_DEVICE = CUE) the CD button, play, next, pause, play, stop and eject; and
// last Exit. A button that is disabled at its turn is not pressed, as a user could not. Message boxes
// are answered by the test support's catcher and listed.
//
// Prints one line a step, "STEP worst_ms N", then "worst_ms N STEP": the longest stall and the step
// that held the loop up. The environment chooses the sound output, as for the program; the script
// freezes the sound server around a second run. Exit status 0, 1 if the form could not be made.
#include <unistd.h>

#include <FL/Fl.H>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "MessageBoxCatcher.h"
#include "deskplayer/DeskForm.h"
#include "vcl/Application.h"

namespace {

using Clock = std::chrono::steady_clock;

// The probe: each time it runs it notes how much later than 5 ms after its last run it comes, and
// charges the lateness to the step under way.
struct LoopProbe {
    static constexpr double period = 0.005;
    Clock::time_point last = Clock::now();
    double* worstOfStep = nullptr;

    static void Run(void* data) {
        auto* probe = static_cast<LoopProbe*>(data);
        const Clock::time_point now = Clock::now();
        const double lateMs =
            std::chrono::duration<double, std::milli>(now - probe->last).count() - period * 1e3;
        if (probe->worstOfStep != nullptr)
            *probe->worstOfStep = std::max(*probe->worstOfStep, lateMs);
        probe->last = now;
        Fl::add_timeout(period, Run, data);
    }
};

struct Step {
    std::string name;
    std::function<void()> act;
    double worstMs = 0;
};

// Presses a button as a user would: only when it is enabled.
template <class TButton> std::function<void()> Press(TButton* TForm1::*button) {
    return [button] {
        TControl* control = Form1->*button;
        if (control->Enabled())
            control->Click();
    };
}

std::vector<Step> FileSteps(const std::string& kind, const std::string& path) {
    return {{kind + " open+play", [path] { Form1->PlayFile(path); }},
            {kind + " pause", Press(&TForm1::PauseButton)},
            {kind + " play", Press(&TForm1::PlayButton)},
            {kind + " stop", Press(&TForm1::EndButton)},
            {kind + " next", Press(&TForm1::NextButton)},
            {kind + " play again", Press(&TForm1::PlayButton)},
            {kind + " eject", Press(&TForm1::EjectButton)}};
}

std::vector<Step> DiscSteps() {
    return {{"cd button", Press(&TForm1::CDButton)},       {"cd play", Press(&TForm1::PlayButton)},
            {"cd next", Press(&TForm1::NextButton)},       {"cd pause", Press(&TForm1::PauseButton)},
            {"cd play again", Press(&TForm1::PlayButton)}, {"cd stop", Press(&TForm1::EndButton)},
            {"cd eject", Press(&TForm1::EjectButton)}};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: desk_stall WAV MIDI CUE\n");
        return 2;
    }
    alarm(120); // a deadline for the whole run, whatever holds it up
    setenv("MCI_CDAUDIO_DEVICE", argv[3], 1);
    Application->Initialize();
    Application->Title = "tonequill98";
    Application->SetWindowClass("tonequill");
    Application->CreateForm(Form1);
    if (Form1 == nullptr)
        return 1;
    Form1->Show();
    RunEventLoopUntil([] { return false; }, 0.3);

    std::vector<Step> steps = FileSteps("wav", argv[1]);
    for (const std::vector<Step>& more : {FileSteps("midi", argv[2]), DiscSteps()})
        steps.insert(steps.end(), more.begin(), more.end());
    steps.push_back({"exit", Press(&TForm1::ExitButton)});

    MessageBoxCatcher boxes;
    LoopProbe probe;
    Fl::add_timeout(LoopProbe::period, LoopProbe::Run, &probe);
    const Step* worst = nullptr;
    for (Step& step : steps) {
        probe.worstOfStep = &step.worstMs;
        step.act();
        RunEventLoopUntil([] { return false; }, 0.4);
        std::printf("%-16s worst_ms %.2f\n", step.name.c_str(), step.worstMs);
        std::fflush(stdout);
        if (worst == nullptr || step.worstMs > worst->worstMs)
            worst = &step;
    }
    probe.worstOfStep = nullptr;
    Fl::remove_timeout(LoopProbe::Run, &probe);
    for (const SeenMessageBox& box : boxes.Seen())
        std::printf("box: %s\n", box.text.c_str());
    std::printf("worst_ms %.2f %s\n", worst->worstMs, worst->name.c_str());
    return 0;
}
