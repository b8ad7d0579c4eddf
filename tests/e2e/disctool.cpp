// disctool: writes the disc images the end-to-end checks play as a virtual CD drive, and traces
// what a sound server's monitor recorded back to the image's tracks.
//
//   disctool write DIR/NAME.cue [--pregap SECONDS] [--data SECONDS] SECONDS...
//       Writes DIR/NAME.bin, then DIR/NAME.cue: one audio track per SECONDS (decimals allowed,
//       rounded to the CD's 1/75 s sectors), whose samples say which track and frame they are
//       (see tests/mci/DiscPattern.h). --pregap gives track 2 an INDEX 00 pregap of that length;
//       --data adds a data track at the end. Prints the table of contents, one line per track:
//       "TRACK START LENGTH" in sectors, INDEX 01 starts, and "leadout SECTOR".
//   disctool frames RECORDING.raw
//       RECORDING is raw s16le stereo. Prints the runs of disc frames found in it, silence left
//       out: "1:0..88200, 2 pregap:0..44100, 2:0..132300" (track:first..end, frames from the
//       track's INDEX 01 or from its pregap's start), "?:N" for N frames from nowhere.
// Exit status 0, 1 on a failure, 2 on misuse.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include "../mci/DiscImage.h"

namespace {

std::uint32_t sectorsOf(const char* seconds) {
    return static_cast<std::uint32_t>(std::lround(std::atof(seconds) * discimage::sectorsPerSecond));
}

void printToc(const std::vector<discimage::ImageTrack>& tracks) {
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        at += tracks[i].pregapSectors;
        std::printf("%zu %u %u\n", i + 1, at,
                    tracks[i].sectors + (i + 1 < tracks.size() ? tracks[i + 1].pregapSectors : 0));
        at += tracks[i].sectors;
    }
    std::printf("leadout %u\n", at);
}

int Write(int argc, char** argv) {
    std::vector<discimage::ImageTrack> tracks;
    std::uint32_t pregap = 0, data = 0;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pregap") && i + 1 < argc)
            pregap = sectorsOf(argv[++i]);
        else if (!std::strcmp(argv[i], "--data") && i + 1 < argc)
            data = sectorsOf(argv[++i]);
        else
            tracks.push_back({sectorsOf(argv[i])});
    }
    if (tracks.empty() || (pregap != 0 && tracks.size() < 2))
        return 2;
    if (pregap != 0)
        tracks[1].pregapSectors = pregap;
    if (data != 0)
        tracks.push_back({data, 0, true});
    discimage::writeDiscImage(argv[2], tracks);
    printToc(tracks);
    return 0;
}

int Frames(const char* recording) {
    std::ifstream in(recording, std::ios::binary);
    if (!in)
        return 1;
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    std::printf("%s\n", discpattern::describeFrames(bytes).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) try {
    int status = 2;
    if (argc >= 4 && !std::strcmp(argv[1], "write"))
        status = Write(argc, argv);
    else if (argc == 3 && !std::strcmp(argv[1], "frames"))
        status = Frames(argv[2]);
    if (status == 2)
        std::fprintf(stderr,
                     "usage: disctool write DIR/NAME.cue [--pregap SECONDS] [--data SECONDS] SECONDS...\n"
                     "       disctool frames RECORDING.raw\n");
    return status;
} catch (const std::exception& error) {
    std::fprintf(stderr, "disctool: %s\n", error.what());
    return 1;
}
