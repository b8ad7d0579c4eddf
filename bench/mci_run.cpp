// mci_run: plays through the media control interface as a player does, linked to nothing else (so
// that its cost is the media layer's and the libraries the layer loads for the medium), for the
// processor-time benchmarks.
//
//   mci_run play FILE          MCI_OPEN the file, MCI_PLAY with MCI_WAIT, MCI_CLOSE.
//   mci_run cd TRACK           MCI_OPEN the CD audio device (the drive named by MCI_CDAUDIO_DEVICE),
//                              set the time format to TMSF, MCI_PLAY that track from its start to its
//                              end (MCI_FROM, MCI_TO) with MCI_WAIT, MCI_CLOSE.
// The environment chooses the output: libpulse (PULSE_SERVER), or SDL when SDL_AUDIODRIVER is set.
#include <cstdlib>
#include <cstring>

#include "MciCalls.h"

using namespace bench;

namespace {

int PlayFile(const char* file) {
    const MCIDEVICEID id = OpenFile(file);
    if (id == 0)
        return 1;
    MCI_PLAY_PARMS params{};
    const int status = Check(Send(id, MCI_PLAY, MCI_WAIT, params), "play") ? 0 : 1;
    CloseDevice(id);
    return status;
}

// Plays one track of the disc in the CD drive from its start to its end, and waits for its end.
int PlayTrack(std::uint32_t track) {
    const MCIDEVICEID id = OpenCd();
    if (id == 0)
        return 1;
    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_TMSF;
    MCI_STATUS_PARMS length{};
    length.dwItem = MCI_STATUS_LENGTH;
    length.dwTrack = track;
    int status = 1;
    if (Check(Send(id, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, set), "set TMSF") &&
        Check(Send(id, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK | MCI_WAIT, length), "track length")) {
        // A length comes as MSF: the track's end is that far into the track.
        const auto msf = static_cast<std::uint32_t>(length.dwReturn);
        MCI_PLAY_PARMS params{};
        params.dwFrom = MCI_MAKE_TMSF(track, 0, 0, 0);
        params.dwTo = MCI_MAKE_TMSF(track, MCI_MSF_MINUTE(msf), MCI_MSF_SECOND(msf), MCI_MSF_FRAME(msf));
        status = Check(Send(id, MCI_PLAY, MCI_FROM | MCI_TO | MCI_WAIT, params), "play") ? 0 : 1;
    }
    CloseDevice(id);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "play"))
        return PlayFile(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "cd") && std::atoi(argv[2]) > 0)
        return PlayTrack(static_cast<std::uint32_t>(std::atoi(argv[2])));
    std::fprintf(stderr, "usage: mci_run play FILE | mci_run cd TRACK\n");
    return 2;
}
