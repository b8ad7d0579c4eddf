// mci_play: plays a file through the media control interface, for the playback benchmarks.
//
//   mci_play play FILE         MCI_OPEN the file, MCI_PLAY with MCI_WAIT, MCI_CLOSE.
//   mci_play latency FILE N    N times: seek to the start, then time a non-waiting MCI_PLAY until
//                              MCI_STATUS reports a position above 0 (the output has taken the
//                              first frames); stop. Prints each time and the median in ms.
// SDL's environment chooses the output (SDL_AUDIODRIVER, PULSE_SERVER).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mci/mci.h"

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool Check(MCIERROR error, const char* what) {
    if (error) {
        char text[128];
        mciGetErrorStringA(error, text, sizeof text);
        std::fprintf(stderr, "mci_play: %s: %s (%u)\n", what, text, error);
    }
    return error == 0;
}

template <typename Params>
MCIERROR Send(MCIDEVICEID id, unsigned message, std::uintptr_t flags, Params& params) {
    return mciSendCommandA(id, message, flags, reinterpret_cast<std::uintptr_t>(&params));
}

} // namespace

int main(int argc, char** argv) {
    const bool play = argc == 3 && !std::strcmp(argv[1], "play");
    const bool latency = argc == 4 && !std::strcmp(argv[1], "latency");
    if (!play && !latency) {
        std::fprintf(stderr, "usage: mci_play play FILE | mci_play latency FILE N\n");
        return 2;
    }
    MCI_OPEN_PARMSA open{};
    open.lpstrElementName = argv[2];
    if (!Check(Send(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, open), "open"))
        return 1;
    const MCIDEVICEID id = open.wDeviceID;
    int status = 0;
    if (play) {
        MCI_PLAY_PARMS params{};
        status = Check(Send(id, MCI_PLAY, MCI_WAIT, params), "play") ? 0 : 1;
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
    MCI_GENERIC_PARMS close{};
    Send(id, MCI_CLOSE, MCI_WAIT, close);
    return status;
}
