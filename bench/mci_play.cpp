// mci_play: times what playing through the media control interface takes, for the playback
// benchmarks (mci_run plays for the processor-time ones).
//
//   mci_play latency FILE N    N times: seek to the start, then time a non-waiting MCI_PLAY until
//                              MCI_STATUS reports a position above 0 (the output has taken the
//                              first frames); stop. Prints each time and the median in ms.
//   mci_play first-sample FILE N
//                              N times: seek to the start, then time a non-waiting MCI_PLAY until
//                              its first sound comes back from the 44.1 kHz null sink "t" of the
//                              server (the arrival of t.monitor's 5 ms piece that holds it); stop. Prints
//                              each time, the median and the worst in ms.
//   mci_play requests FILE N PID
//                              Plays FILE, freezes the sound server PID (SIGSTOP; 0: the server is
//                              gone already), then N times times each request a player sends
//                              (status, play, pause and stop with MCI_WAIT, close with MCI_WAIT and
//                              open again); lets the server go on (SIGCONT). Prints each kind's
//                              median and worst in ms, and the worst of all.
//   mci_play locked FILE N     Plays FILE through libpulse; then N times another thread holds the
//                              sound-server connection's lock for 50 ms (as the output's own thread
//                              does while it serves the server), and a status request of the
//                              position is timed while it holds it. Prints the median and the worst
//                              in ms.
//   mci_play restart FILE N    N times, each on a private server of its own (started in a temporary
//                              folder): plays FILE, and once a second has played stops the server
//                              and starts another (a restart); times the restart (from the stop
//                              until the new server answers) and the gap heard (from the stop until
//                              the first sound comes back from the new server's monitor), and checks
//                              that the run plays on to its end. Prints each round's figures, then
//                              the median and the worst of the gap less the restart, in ms.
//   mci_play cdopen N          N times: MCI_OPEN of the CD audio device, MCI_STATUS of the number of
//                              tracks and of the disc's length, MCI_CLOSE. Prints the median in ms.
//   mci_play cdstart TRACK N   N times: a non-waiting MCI_PLAY from the start of TRACK, timed until
//                              the position moves on (the output took the track's first frames);
//                              stop. Prints the median and the worst in ms.
// The environment chooses the output: libpulse (PULSE_SERVER), or SDL when SDL_AUDIODRIVER is set.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "MciCalls.h"
#include "MonitorRecorder.h"
#include "PrivateServer.h"
#include "mci/mci.h"
#include "mci/output/pulse/PulseConnection.h"

using namespace bench;

namespace {

constexpr int sinkRate = 44100;

bool Seek(MCIDEVICEID id) {
    MCI_SEEK_PARMS seek{};
    return Check(Send(id, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, seek), "seek");
}

void Stop(MCIDEVICEID id) {
    MCI_GENERIC_PARMS stop{};
    Send(id, MCI_STOP, MCI_WAIT, stop);
}

// Lets 100 ms more of the sink's sound be recorded, so that what was played has passed the sink.
void LetPass(const MonitorRecorder& recorder) {
    const std::uint64_t until = recorder.framesRecorded() + sinkRate / 10;
    const double start = NowMs();
    while (recorder.framesRecorded() < until && NowMs() - start < 2000)
        usleep(1000);
}

// One play from the start: the time from the request until the first sound came back from the sink's
// monitor, in ms. The arrival is read off the clock when the recorder's 5 ms piece came in, with no
// model of the sink's timing: an upper bound that includes the piece and its delivery.
std::optional<double> TimeFirstSample(MCIDEVICEID id, const MonitorRecorder& recorder) {
    if (!Seek(id))
        return std::nullopt;
    const std::uint64_t from = recorder.framesRecorded(); // silence up to the request
    const double requested = MonitorRecorder::seconds();
    MCI_PLAY_PARMS params{};
    if (!Check(Send(id, MCI_PLAY, 0, params), "play"))
        return std::nullopt;
    std::optional<std::uint64_t> first;
    while (!(first = recorder.firstSoundFrom(from)) && MonitorRecorder::seconds() - requested < 2)
        usleep(1000);
    Stop(id);
    LetPass(recorder);
    if (!first)
        std::fprintf(stderr, "mci_play: no sound reached the sink within 2 s\n");
    return first ? std::optional((recorder.arrivedAt(*first) - requested) * 1000) : std::nullopt;
}

int FirstSample(MCIDEVICEID id, int runs) {
    MonitorRecorder recorder(sinkRate);
    if (!recorder.started()) {
        std::fprintf(stderr, "mci_play: cannot record t.monitor\n");
        return 1;
    }
    LetPass(recorder);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> took = TimeFirstSample(id, recorder);
        if (!took)
            return 1;
        times.push_back(*took);
        std::printf("%.2f ", *took);
        std::fflush(stdout);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
        std::printf("\nmedian_ms %.2f worst_ms %.2f\n", times[times.size() / 2], times.back());
    return 0;
}

// A status request while another thread holds the output's lock: it reads the published state, so
// it does not wait for the lock.
int LockedStatus(const char* file, int runs) {
    MCIDEVICEID id = OpenFile(file);
    MCI_PLAY_PARMS play{};
    if (id == 0 || !Check(Send(id, MCI_PLAY, 0, play), "play"))
        return 1;
    MCI_STATUS_PARMS position{};
    position.dwItem = MCI_STATUS_POSITION;
    for (const double started = NowMs(); NowMs() - started < 5000 && position.dwReturn <= 200; usleep(1000))
        Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, position);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false, asked = false;
        std::thread holder([&] {
            mci::PulseConnection::Lock lock(mci::PulseConnection::shared());
            std::unique_lock state(mutex);
            held = true;
            changed.notify_all();
            changed.wait_for(state, std::chrono::milliseconds(50), [&] { return asked; });
            changed.wait_for(state, std::chrono::milliseconds(50), [] { return false; });
        });
        {
            std::unique_lock state(mutex);
            changed.wait(state, [&] { return held; });
        }
        const double before = NowMs();
        Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, position);
        times.push_back(NowMs() - before);
        {
            std::lock_guard state(mutex);
            asked = true;
        }
        changed.notify_all();
        holder.join();
        usleep(20000);
    }
    CloseDevice(id);
    std::sort(times.begin(), times.end());
    std::printf("locked median %.3f worst %.3f\n", times[times.size() / 2], times.back());
    return 0;
}

// The requests a player sends while the sound server is frozen or gone, each timed.
int Requests(const char* file, int runs, pid_t server) {
    MCIDEVICEID id = OpenFile(file);
    MCI_PLAY_PARMS play{};
    if (id == 0 || !Check(Send(id, MCI_PLAY, 0, play), "play"))
        return 1;
    const double started = NowMs();
    for (MCI_STATUS_PARMS position{}; NowMs() - started < 5000;) {
        position.dwItem = MCI_STATUS_POSITION;
        Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, position);
        if (position.dwReturn > 200 || server == 0)
            break;
        usleep(1000);
    }
    if (server > 0)
        kill(server, SIGSTOP);
    std::map<std::string, std::vector<double>> times;
    const auto timed = [&](const char* name, const std::function<void()>& request) {
        const double before = NowMs();
        request();
        times[name].push_back(NowMs() - before);
    };
    for (int i = 0; i < runs && id != 0; ++i) {
        timed("status", [&] {
            MCI_STATUS_PARMS position{};
            position.dwItem = MCI_STATUS_POSITION;
            Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, position);
        });
        timed("play", [&] { Send(id, MCI_PLAY, 0, play); });
        timed("pause", [&] {
            MCI_GENERIC_PARMS pause{};
            Send(id, MCI_PAUSE, MCI_WAIT, pause);
        });
        timed("play", [&] { Send(id, MCI_PLAY, 0, play); });
        timed("stop", [&] {
            MCI_GENERIC_PARMS stop{};
            Send(id, MCI_STOP, MCI_WAIT, stop);
        });
        timed("close", [&] { CloseDevice(id); });
        timed("open", [&] { id = OpenFile(file); });
        timed("play", [&] { Send(id, MCI_PLAY, 0, play); });
    }
    if (server > 0)
        kill(server, SIGCONT);
    double worst = 0;
    for (auto& [name, list] : times) {
        std::sort(list.begin(), list.end());
        std::printf("%s median_ms %.3f worst_ms %.3f\n", name.c_str(), list[list.size() / 2], list.back());
        worst = std::max(worst, list.back());
    }
    std::printf(
        "all median_ms %.3f worst_ms %.3f\n",
        [&] {
            std::vector<double> all;
            for (const auto& [name, list] : times)
                all.insert(all.end(), list.begin(), list.end());
            std::sort(all.begin(), all.end());
            return all[all.size() / 2];
        }(),
        worst);
    CloseDevice(id);
    return id != 0 ? 0 : 1;
}

// Polls the device's status item until done(value) or `seconds` have passed.
bool StatusUntil(MCIDEVICEID id, std::uint32_t item, const std::function<bool(std::uintptr_t)>& done,
                 double seconds) {
    const double start = NowMs();
    for (;;) {
        MCI_STATUS_PARMS status{};
        status.dwItem = item;
        if (Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, status) == 0 && done(status.dwReturn))
            return true;
        if (NowMs() - start > seconds * 1000)
            return false;
        usleep(1000);
    }
}

// One restart of the server in the middle of a play: the gap heard less the restart's own time, in
// ms, or nothing when the run did not play on to its end.
std::optional<double> TimeRestart(const char* file, const std::string& folder) {
    auto server = std::make_unique<PrivateServer>(folder + "/old");
    auto recorder = std::make_unique<MonitorRecorder>(sinkRate);
    const MCIDEVICEID id = server->answering() && recorder->started() ? OpenFile(file) : 0;
    MCI_PLAY_PARMS play{};
    if (id == 0 || !Check(Send(id, MCI_PLAY, 0, play), "play"))
        return std::nullopt;
    std::optional<double> extra;
    if (StatusUntil(
            id, MCI_STATUS_POSITION, [](std::uintptr_t ms) { return ms >= 1000; }, 5)) {
        const double stopped = MonitorRecorder::seconds();
        recorder.reset();
        server.reset();
        server = std::make_unique<PrivateServer>(folder + "/new");
        const double restarted = MonitorRecorder::seconds();
        recorder = std::make_unique<MonitorRecorder>(sinkRate);
        std::optional<std::uint64_t> first;
        while (recorder->started() && !(first = recorder->firstSoundFrom(0)) &&
               MonitorRecorder::seconds() - restarted < 5)
            usleep(1000);
        MCI_STATUS_PARMS length{};
        length.dwItem = MCI_STATUS_LENGTH;
        Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, length);
        const bool reachedEnd =
            StatusUntil(
                id, MCI_STATUS_MODE, [](std::uintptr_t mode) { return mode != MCI_MODE_PLAY; }, 30) &&
            StatusUntil(
                id, MCI_STATUS_POSITION, [&](std::uintptr_t ms) { return ms == length.dwReturn; }, 0);
        if (first && reachedEnd) {
            const double gap = (recorder->arrivedAt(*first) - stopped) * 1000;
            const double restart = (restarted - stopped) * 1000;
            std::printf("restart %.1f gap %.1f extra %.1f\n", restart, gap, gap - restart);
            extra = gap - restart;
        } else {
            std::fprintf(stderr, "mci_play: %s\n",
                         first ? "the run did not play on to its end"
                               : "the new server heard nothing within 5 s");
        }
    }
    CloseDevice(id);
    return extra;
}

int Restarts(const char* file, int runs) {
    char pattern[] = "/tmp/mci_play.XXXXXX";
    if (mkdtemp(pattern) == nullptr || !PrivateServer::installed())
        return 1;
    std::vector<double> extras;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> extra = TimeRestart(file, pattern);
        std::filesystem::remove_all(std::string(pattern) + "/old");
        std::filesystem::remove_all(std::string(pattern) + "/new");
        if (!extra)
            break;
        extras.push_back(*extra);
    }
    std::filesystem::remove_all(pattern);
    if (extras.size() != static_cast<std::size_t>(runs))
        return 1;
    std::sort(extras.begin(), extras.end());
    std::printf("extra median_ms %.1f worst_ms %.1f\n", extras[extras.size() / 2], extras.back());
    return 0;
}

void PrintTimes(std::vector<double> times, bool worst) {
    std::sort(times.begin(), times.end());
    std::printf("median_ms %.3f", times[times.size() / 2]);
    if (worst)
        std::printf(" worst_ms %.3f", times.back());
    std::printf("\n");
}

// Opening the drive's disc and asking what a player asks first: its tracks and its length.
int CdOpens(int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        const MCIDEVICEID id = OpenCd();
        MCI_STATUS_PARMS tracks{}, length{};
        tracks.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
        length.dwItem = MCI_STATUS_LENGTH;
        if (id == 0 || !Check(Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, tracks), "tracks") ||
            !Check(Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, length), "length"))
            return 1;
        times.push_back(NowMs() - start);
        CloseDevice(id);
    }
    PrintTimes(times, false);
    return 0;
}

// From a play at a track's start to the output taking its first frames (the position moving on).
int CdStarts(std::uint32_t track, int runs) {
    const MCIDEVICEID id = OpenCd();
    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    MCI_STATUS_PARMS start{};
    start.dwItem = MCI_STATUS_POSITION;
    start.dwTrack = track;
    if (id == 0 || !Check(Send(id, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, set), "milliseconds") ||
        !Check(Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK | MCI_WAIT, start), "track start"))
        return 1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        MCI_PLAY_PARMS play{};
        play.dwFrom = static_cast<std::uint32_t>(start.dwReturn);
        const double began = NowMs();
        if (!Check(Send(id, MCI_PLAY, MCI_FROM, play), "play"))
            return 1;
        MCI_STATUS_PARMS position{};
        do {
            position.dwItem = MCI_STATUS_POSITION;
            Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, position);
            usleep(100);
        } while (position.dwReturn <= start.dwReturn && NowMs() - began < 2000);
        times.push_back(NowMs() - began);
        Stop(id);
    }
    CloseDevice(id);
    PrintTimes(times, true);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && !std::strcmp(argv[1], "requests"))
        return Requests(argv[2], std::atoi(argv[3]), static_cast<pid_t>(std::atoi(argv[4])));
    if (argc == 4 && !std::strcmp(argv[1], "locked"))
        return LockedStatus(argv[2], std::atoi(argv[3]));
    if (argc == 4 && !std::strcmp(argv[1], "restart"))
        return Restarts(argv[2], std::atoi(argv[3]));
    if (argc == 3 && !std::strcmp(argv[1], "cdopen"))
        return CdOpens(std::atoi(argv[2]));
    if (argc == 4 && !std::strcmp(argv[1], "cdstart"))
        return CdStarts(static_cast<std::uint32_t>(std::atoi(argv[2])), std::atoi(argv[3]));
    const bool latency = argc == 4 && !std::strcmp(argv[1], "latency");
    const bool firstSample = argc == 4 && !std::strcmp(argv[1], "first-sample");
    if (!latency && !firstSample) {
        std::fprintf(stderr, "usage: mci_play latency FILE N | mci_play first-sample FILE N\n"
                             "       mci_play requests FILE N PID | mci_play restart FILE N\n"
                             "       mci_play cdopen N | mci_play cdstart TRACK N\n");
        return 2;
    }
    MCI_OPEN_PARMSA open{};
    open.lpstrElementName = argv[2];
    if (!Check(Send(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, open), "open"))
        return 1;
    const MCIDEVICEID id = open.wDeviceID;
    int status = 0;
    if (firstSample) {
        status = FirstSample(id, std::atoi(argv[3]));
    } else {
        std::vector<double> times;
        for (int i = 0, n = std::atoi(argv[3]); i < n && status == 0; ++i) {
            MCI_SEEK_PARMS seek{};
            MCI_PLAY_PARMS params{};
            MCI_GENERIC_PARMS stop{};
            if (!Check(Send(id, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, seek), "seek"))
                return 1;
            const double start = NowMs();
            if (!Check(Send(id, MCI_PLAY, 0, params), "play"))
                return 1;
            double took = -1;
            while (NowMs() - start < 2000) {
                MCI_STATUS_PARMS position{};
                position.dwItem = MCI_STATUS_POSITION;
                if (!Check(Send(id, MCI_STATUS, MCI_STATUS_ITEM, position), "status"))
                    return 1;
                if (position.dwReturn > 0) {
                    took = NowMs() - start;
                    break;
                }
                usleep(100);
            }
            Send(id, MCI_STOP, MCI_WAIT, stop);
            if (took < 0) {
                std::fprintf(stderr, "mci_play: the position stayed at 0 for 2 s\n");
                status = 1;
            }
            times.push_back(took);
            std::printf("%.2f ", took);
            usleep(50000);
        }
        std::sort(times.begin(), times.end());
        if (status == 0)
            std::printf("\nmedian_ms %.2f\n", times[times.size() / 2]);
    }
    CloseDevice(id);
    return status;
}
