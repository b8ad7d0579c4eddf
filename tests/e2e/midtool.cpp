// midtool: writes the MIDI files the end-to-end checks and the benchmarks play.
//
//   midtool write FILE.mid SECONDS [CHANNELS] [--hush[=TAIL]]
//       A dense Standard MIDI file (format 0) exactly SECONDS long (whole seconds, 1 to 3600):
//       120 beats a minute, a different instrument on each of CHANNELS channels (1 to 16, default
//       16; the drums on channel 10 when there are ten or more), every channel striking a chord of
//       three notes each eighth note until the end. The sound never pauses, so a recording of it
//       sounds from its first frame to its last.
//       --hush ends the piece with All Sound Off on every channel, at its last note's end. A player
//       that keeps rendering after the last event until no voice sounds (FluidSynth's own file
//       player lets every release ring out, about 25 s for 16 channels) then stops with the piece.
//       --hush=TAIL (whole seconds, 1 to 60) puts the end of track TAIL seconds after the hush, so
//       that a player that stops at the end of track renders TAIL seconds of silence and reverb
//       after it, as FluidSynth's file player does (2 s) after its last voice has ended.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "../mci/MidiBuilder.h"

namespace {

bool WholeNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Ticks a second in midibuild::densePiece: 480 a quarter, 120 quarters a minute.
constexpr std::uint32_t ticksPerSecond = 960;

// The piece with All Sound Off (controller 120) on every channel at its last note's end, and its
// end of track tailSeconds after that.
midibuild::Bytes Hushed(const midibuild::Bytes& piece, int channels, int tailSeconds) {
    // A format 0 file: the 14-byte header, then one track chunk whose last event is the end of track
    // (delta 0). The hush goes in its place and the end of track after it.
    const midibuild::Bytes end = midibuild::endOfTrack(0);
    midibuild::Bytes events(piece.begin() + 14 + 8, piece.end() - static_cast<std::ptrdiff_t>(end.size()));
    for (int channel = 0; channel < channels; ++channel) {
        const midibuild::Bytes hush = midibuild::at(0, {static_cast<std::uint8_t>(0xB0 | channel), 120, 0});
        events.insert(events.end(), hush.begin(), hush.end());
    }
    const midibuild::Bytes tailEnd =
        midibuild::endOfTrack(static_cast<std::uint32_t>(tailSeconds) * ticksPerSecond);
    events.insert(events.end(), tailEnd.begin(), tailEnd.end());
    midibuild::Bytes file(piece.begin(), piece.begin() + 14);
    const midibuild::Bytes track = midibuild::track(events);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// tail: none (-1), or the seconds from the hush to the end of track.
int Write(const char* path, int seconds, int channels, int tail) {
    midibuild::Bytes file = midibuild::densePiece(seconds, channels);
    if (tail >= 0)
        file = Hushed(file, channels, tail);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::printf("cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// The tail of a last argument --hush (0) or --hush=TAIL; -1 when it is not one, -2 when TAIL is not
// a whole number of seconds from 1 to 60.
int HushTail(const char* arg) {
    if (!std::strcmp(arg, "--hush"))
        return 0;
    if (std::strncmp(arg, "--hush=", 7) != 0)
        return -1;
    int tail = 0;
    return WholeNumber(arg + 7, 1, 60, tail) ? tail : -2;
}

} // namespace

int main(int argc, char** argv) {
    const int tail = argc > 4 ? HushTail(argv[argc - 1]) : -1;
    const int args = argc - (tail == -1 ? 0 : 1);
    int seconds = 0, channels = 16;
    if (tail != -2 && (args == 4 || args == 5) && !std::strcmp(argv[1], "write") &&
        WholeNumber(argv[3], 1, 3600, seconds) && (args == 4 || WholeNumber(argv[4], 1, 16, channels)))
        return Write(argv[2], seconds, channels, tail);
    std::fprintf(stderr,
                 "usage: midtool write FILE.mid SECONDS [CHANNELS] [--hush[=TAIL]]   (SECONDS 1..3600, "
                 "CHANNELS 1..16, TAIL 1..60)\n");
    return 2;
}
