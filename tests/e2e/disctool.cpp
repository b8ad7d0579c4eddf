// disctool: writes the disc images the end-to-end checks play as a virtual CD drive, and traces
// what a sound server's monitor recorded back to the image's tracks.
//
//   disctool write DIR/NAME.cue [--pregap SECONDS] [--data SECONDS] [--flac] SECONDS...
//       Writes DIR/NAME.bin, then DIR/NAME.cue: one audio track per SECONDS (decimals allowed,
//       rounded to the CD's 1/75 s sectors), whose samples say which track and frame they are
//       (see tests/mci/DiscPattern.h). --pregap gives track 2 an INDEX 00 pregap of that length;
//       --data adds a data track at the end; --flac keeps the audio as DIR/NAME.flac (16-bit,
//       lossless) under a WAVE FILE line instead of the .bin. Prints the table of contents, one line per track:
//       "TRACK START LENGTH" in sectors, INDEX 01 starts, and "leadout SECTOR".
//   disctool frames RECORDING.raw
//       RECORDING is raw s16le stereo. Prints the runs of disc frames found in it, silence left
//       out: "1:0..88200, 2 pregap:0..44100, 2:0..132300" (track:first..end, frames from the
//       track's INDEX 01 or from its pregap's start), "?:N" for N frames from nowhere.
//   disctool trace RECORDING.raw
//       The same runs with the silence kept, so that pauses and where each run sits in the
//       recording show: one stretch a line, in order, "silence N" for N silent frames, else a run
//       as above ("1:0..88200", "?:N"). A run ends at silence: no frame of an image is silent.
//   disctool wav FILE.wav SECONDS
//       Writes the audio of track 1 of a one-track image of SECONDS (the same samples, frame for
//       frame) as a 16-bit 44,100 Hz stereo WAV file, to play the same sound as a file.
// Exit status 0, 1 on a failure, 2 on misuse.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sndfile.h>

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

// Turns the image's .bin into NAME.flac of the same samples, and its sheet's FILE line into one
// naming that file as WAVE.
void KeepAsFlac(const std::string& cuePath, const std::vector<discimage::ImageTrack>& tracks) {
    const std::filesystem::path bin = std::filesystem::path(cuePath).replace_extension(".bin");
    const std::filesystem::path flac = std::filesystem::path(cuePath).replace_extension(".flac");
    const std::vector<std::byte> samples = discimage::discBytes(tracks);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(flac.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error(std::string("cannot write ") + flac.string() + ": " + sf_strerror(nullptr));
    sf_writef_short(file, reinterpret_cast<const short*>(samples.data()),
                    static_cast<sf_count_t>(samples.size() / discpattern::frameBytes));
    sf_close(file);
    std::string sheet = discimage::cueSheet(flac.filename().string(), tracks);
    sheet.replace(sheet.find("BINARY"), 6, "WAVE");
    discimage::writeWhole(cuePath, sheet.data(), sheet.size());
    std::filesystem::remove(bin);
}

int Write(int argc, char** argv) {
    std::vector<discimage::ImageTrack> tracks;
    std::uint32_t pregap = 0, data = 0;
    bool flac = false;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--flac"))
            flac = true;
        else if (!std::strcmp(argv[i], "--pregap") && i + 1 < argc)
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
    if (flac)
        KeepAsFlac(argv[2], tracks);
    printToc(tracks);
    return 0;
}

bool ReadRecording(const char* recording, std::vector<std::byte>& bytes) {
    std::ifstream in(recording, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bytes.resize(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return true;
}

int Frames(const char* recording) {
    std::vector<std::byte> bytes;
    if (!ReadRecording(recording, bytes))
        return 1;
    std::printf("%s\n", discpattern::describeFrames(bytes).c_str());
    return 0;
}

int Trace(const char* recording) {
    std::vector<std::byte> bytes;
    if (!ReadRecording(recording, bytes))
        return 1;
    discpattern::Run run;
    std::uint64_t silence = 0;
    const auto close = [&] {
        if (run.frames != 0)
            std::printf("%s\n", run.text().c_str());
        else if (silence != 0)
            std::printf("silence %llu\n", static_cast<unsigned long long>(silence));
        run = {};
        silence = 0;
    };
    for (std::size_t at = 0; at + discpattern::frameBytes <= bytes.size(); at += discpattern::frameBytes) {
        if (discpattern::silent(bytes.data() + at)) {
            if (silence == 0)
                close();
            ++silence;
            continue;
        }
        const discpattern::FrameOrigin origin = discpattern::originOf(bytes.data() + at);
        if (!run.extendedBy(origin)) {
            close();
            run = {origin, 0};
        }
        ++run.frames;
    }
    close();
    return 0;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

int Wav(const char* path, const char* seconds) {
    const std::uint64_t frames = std::uint64_t{sectorsOf(seconds)} * discimage::sectorFrames;
    if (frames == 0)
        return 2;
    const std::vector<std::byte> audio = discpattern::trackBytes(1, 0, frames);
    const auto dataBytes = static_cast<std::uint32_t>(audio.size());
    std::string file = "RIFF";
    PutLe(file, 36 + dataBytes, 4);
    file += "WAVEfmt ";
    PutLe(file, 16, 4);
    PutLe(file, 1, 2);                               // PCM
    PutLe(file, 2, 2);                               // channels
    PutLe(file, 44100, 4);                           // frames a second
    PutLe(file, 44100 * discpattern::frameBytes, 4); // bytes a second
    PutLe(file, discpattern::frameBytes, 2);         // bytes a frame
    PutLe(file, 16, 2);                              // bits a sample
    file += "data";
    PutLe(file, dataBytes, 4);
    file.append(reinterpret_cast<const char*>(audio.data()), audio.size());
    discimage::writeWhole(path, file.data(), file.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) try {
    int status = 2;
    if (argc >= 4 && !std::strcmp(argv[1], "write"))
        status = Write(argc, argv);
    else if (argc == 3 && !std::strcmp(argv[1], "frames"))
        status = Frames(argv[2]);
    else if (argc == 3 && !std::strcmp(argv[1], "trace"))
        status = Trace(argv[2]);
    else if (argc == 4 && !std::strcmp(argv[1], "wav"))
        status = Wav(argv[2], argv[3]);
    if (status == 2)
        std::fprintf(stderr,
                     "usage: disctool write DIR/NAME.cue [--pregap SECONDS] [--data SECONDS] [--flac] SECONDS...\n"
                     "       disctool frames RECORDING.raw\n"
                     "       disctool trace RECORDING.raw\n"
                     "       disctool wav FILE.wav SECONDS\n");
    return status;
} catch (const std::exception& error) {
    std::fprintf(stderr, "disctool: %s\n", error.what());
    return 1;
}
