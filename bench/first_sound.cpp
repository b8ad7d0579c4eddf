// first_sound: how long a program takes from exec until its first sound is heard.
//
//   first_sound [--close-window] -- COMMAND [ARGS...]
//
// Records the monitor of the null sink "t" of the sound server (PULSE_SERVER), as mci_play's
// first-sample mode does, and checks that the sink is silent; then forks and execs COMMAND and waits
// (at most 10 s) for the first non-silent frame to come back from the monitor. The figure is the
// arrival of the recorder's 1 ms piece that holds it, counted from the fork: no model of the sink's
// timing goes into it, so it can only err late, by a piece and its delivery. The program's processor
// time (user + system, all its threads) is read as that piece is seen.
//
// Then the program is ended: with --close-window its first top-level window (not override-redirect,
// watched for on the root window of DISPLAY from before the fork) is asked to close
// (WM_DELETE_WINDOW), as a window manager's close button does, and it must exit with status 0;
// otherwise it gets SIGTERM and must exit with status 0 or end by that signal. A program that has not
// ended 5 s later is killed.
//
// Prints "first_ms MS cpu_ms MS exit STATUS" (STATUS 128 + N for a program ended by signal N). Exit
// status 0 when a sound came and the program ended cleanly, 1 otherwise, 2 on misuse.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "MonitorRecorder.h"
#include "ProgramWindow.h"

namespace {

constexpr int sinkRate = 44100;
// Pieces of 1 ms: the figures are some 20 to 60 ms, and a 5 ms piece would round them up by as much
// as a fifth.
constexpr int pieceMs = 1;

// The processor time of the whole process so far (all its threads, ended ones included), in ms.
std::optional<double> CpuMs(pid_t pid) {
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return std::nullopt;
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool closeWindow = false;
    if (first < argc && !std::strcmp(argv[first], "--close-window")) {
        closeWindow = true;
        ++first;
    }
    if (first < argc && !std::strcmp(argv[first], "--"))
        ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: first_sound [--close-window] -- COMMAND [ARGS...]\n");
        return 2;
    }
    bench::WindowWatch windows;
    if (closeWindow && !windows.open()) {
        std::fprintf(stderr, "first_sound: cannot open the display\n");
        return 2;
    }
    MonitorRecorder recorder(sinkRate, pieceMs);
    if (!recorder.started()) {
        std::fprintf(stderr, "first_sound: cannot record t.monitor\n");
        return 1;
    }
    // A tenth of a second of the sink, so that the recording runs, and silence in it: nothing else
    // plays.
    for (const double start = MonitorRecorder::seconds();
         recorder.framesRecorded() < sinkRate / 10 && MonitorRecorder::seconds() - start < 5;)
        usleep(1000);
    if (recorder.framesRecorded() < sinkRate / 10 || recorder.firstSoundFrom(0)) {
        std::fprintf(stderr, "first_sound: the sink %s\n",
                     recorder.firstSoundFrom(0) ? "is not silent before the start" : "records nothing");
        return 1;
    }

    const std::uint64_t from = recorder.framesRecorded();
    const double start = MonitorRecorder::seconds();
    const pid_t child = fork();
    if (child == 0) {
        if (windows.descriptor() >= 0)
            close(windows.descriptor());
        execvp(argv[first], argv + first);
        std::perror("first_sound: exec");
        _exit(127);
    }
    std::optional<std::uint64_t> sound;
    while (!(sound = recorder.firstSoundFrom(from)) && MonitorRecorder::seconds() - start < 10) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "first_sound: the program ended before it sounded\n");
            return 1;
        }
        usleep(1000);
    }
    const std::optional<double> cpu = CpuMs(child);
    const double heard = sound ? (recorder.arrivedAt(*sound) - start) * 1000 : 0;

    bool asked = false;
    if (closeWindow && windows.waitMapped(bench::Seconds() + 5)) {
        windows.askToClose();
        asked = true;
    } else {
        kill(child, SIGTERM);
    }
    const std::optional<int> status = bench::WaitEnd(child, 5);
    const bool killed = !status;
    const bool clean = status && (*status == 0 || (!closeWindow && *status == 128 + SIGTERM));
    if (!sound)
        std::fprintf(stderr, "first_sound: no sound reached the sink within 10 s\n");
    if (closeWindow && !asked)
        std::fprintf(stderr, "first_sound: no window was mapped\n");
    if (sound)
        std::printf("first_ms %.2f", heard);
    else
        std::printf("first_ms none");
    if (cpu)
        std::printf(" cpu_ms %.2f", *cpu);
    else
        std::printf(" cpu_ms none");
    if (killed)
        std::printf(" exit none (killed)\n");
    else
        std::printf(" exit %d\n", *status);
    return sound && clean && (!closeWindow || asked) ? 0 : 1;
}
