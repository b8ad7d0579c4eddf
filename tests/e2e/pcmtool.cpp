// pcmtool: writes the tone files the end-to-end checks play, and checks what a sound server's
// monitor recorded: against such a file, or for the sound of a file whose samples are not known.
//
//   pcmtool write FILE SECONDS
//       16-bit, 44,100 Hz, stereo. Left: a sine sweeping upward from 220 Hz; right: a 523 Hz sine
//       whose loudness climbs. Nothing in it repeats, so where it sits in a recording is unambiguous,
//       and its first frame is not silent, so the first non-silent frame of a recording marks its start.
//       FILE.wav is written here byte by byte; FILE.flac (lossless, the same samples) by libsndfile.
//   pcmtool match RECORDING.raw FILE.wav [MAX_GAP_MS]
//       RECORDING is raw s16le stereo at the file's rate. Finds the first non-silent frame of the
//       recording, compares the frames from there on with the file's, and checks that what follows
//       the file's end in the recording is silence. Runs of silence inside the recording where the
//       file has sound (the output ran dry and the server filled in) are counted as gaps; the file's
//       frames must continue unchanged after each. Prints what it found; exit status 0 when every
//       frame of the file came back unchanged and in order, nothing but silence followed, and the
//       gaps total at most MAX_GAP_MS (default 0); 1 otherwise; 2 on misuse.
//   pcmtool sound RECORDING.raw MIN_MS MAX_MS [MAX_GAP_MS]
//       RECORDING is raw s16le stereo at 44,100 Hz. Measures how long it sounds: from its first
//       non-silent frame to its last, less the gaps (runs of exact silence of 1 ms or more: the output
//       ran dry and the server filled in), and how loud it is there (RMS and peak, dBFS). Exit status
//       0 when it sounds between MIN_MS and MAX_MS, the gaps total at most MAX_GAP_MS (default 0) and
//       the RMS is at least -40 dBFS (music, not a stray click or noise); 1 otherwise; 2 on misuse.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sndfile.h>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t GetLe(const std::string& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

bool ReadAll(const char* path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The tone of `write`, interleaved.
std::vector<std::int16_t> Tone(double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<std::int16_t> samples;
    samples.reserve(std::size_t{frames} * kChannels);
    const double twoPi = 2.0 * M_PI;
    double phaseLeft = 0.7, phaseRight = 1.9;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double sweep = 220.0 * std::pow(2.0, 3.0 * t / seconds); // three octaves up
        phaseLeft += twoPi * sweep / kRate;
        phaseRight += twoPi * 523.0 / kRate;
        const double left = 0.45 * std::sin(phaseLeft);
        const double right = (0.15 + 0.35 * t / seconds) * std::sin(phaseRight);
        samples.push_back(static_cast<std::int16_t>(std::lround(left * 32767)));
        samples.push_back(static_cast<std::int16_t>(std::lround(right * 32767)));
    }
    return samples;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           std::equal(tail.rbegin(), tail.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

int WriteWav(const char* path, const std::vector<std::int16_t>& samples) {
    std::string pcm;
    pcm.reserve(samples.size() * 2);
    for (std::int16_t sample : samples)
        PutLe(pcm, static_cast<std::uint16_t>(sample), 2);
    std::string file = "RIFF";
    PutLe(file, 36 + static_cast<std::uint32_t>(pcm.size()), 4);
    file += "WAVEfmt ";
    PutLe(file, 16, 4);
    PutLe(file, 1, 2); // PCM
    PutLe(file, kChannels, 2);
    PutLe(file, kRate, 4);
    PutLe(file, kRate * kChannels * 2, 4);
    PutLe(file, kChannels * 2, 2);
    PutLe(file, 16, 2);
    file += "data";
    PutLe(file, static_cast<std::uint32_t>(pcm.size()), 4);
    file += pcm;
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out) {
        std::printf("cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int WriteFlac(const char* path, const std::vector<std::int16_t>& samples) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (file == nullptr) {
        std::printf("cannot write %s: %s\n", path, sf_strerror(nullptr));
        return 1;
    }
    const auto frames = static_cast<sf_count_t>(samples.size() / kChannels);
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        std::printf("cannot write %s: %lld of %lld frames written\n", path, static_cast<long long>(written),
                    static_cast<long long>(frames));
        return 1;
    }
    return 0;
}

int Write(const char* path, double seconds) {
    if (EndsWith(path, ".wav"))
        return WriteWav(path, Tone(seconds));
    if (EndsWith(path, ".flac"))
        return WriteFlac(path, Tone(seconds));
    std::printf("%s: only .wav and .flac files are written\n", path);
    return 2;
}

bool ReadWav(const char* path, Pcm& pcm, std::string& why) {
    std::string data;
    if (!ReadAll(path, data) || data.size() < 12 || data.compare(0, 4, "RIFF") ||
        data.compare(8, 4, "WAVE")) {
        why = std::string(path) + " is not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= data.size();) {
        const std::string id = data.substr(at, 4);
        const std::uint32_t size = GetLe(data, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            if (GetLe(data, body, 2) != 1 || GetLe(data, body + 14, 2) != 16) {
                why = "only 16-bit PCM is compared";
                return false;
            }
            pcm.channels = static_cast<int>(GetLe(data, body + 2, 2));
            pcm.rate = static_cast<int>(GetLe(data, body + 4, 4));
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            const std::size_t bytes = std::min<std::size_t>(size, data.size() - body);
            pcm.samples.resize(bytes / 2);
            std::memcpy(pcm.samples.data(), data.data() + body, pcm.samples.size() * 2);
            return true;
        }
        at = body + size + (size & 1);
    }
    why = std::string(path) + " has no fmt and data chunks";
    return false;
}

bool Silent(const std::int16_t* frame, int channels) {
    return std::all_of(frame, frame + channels, [](std::int16_t s) { return s == 0; });
}

int Match(const char* recordingPath, const char* wavPath, double maxGapMs) {
    Pcm file;
    std::string why;
    if (!ReadWav(wavPath, file, why)) {
        std::printf("%s\n", why.c_str());
        return 2;
    }
    std::string raw;
    if (!ReadAll(recordingPath, raw)) {
        std::printf("cannot read %s\n", recordingPath);
        return 2;
    }
    const int ch = file.channels;
    std::vector<std::int16_t> rec(raw.size() / 2);
    std::memcpy(rec.data(), raw.data(), rec.size() * 2);
    const std::size_t recFrames = rec.size() / ch, fileFrames = file.frames();
    const auto ms = [&](std::size_t frames) { return frames * 1000.0 / file.rate; };

    std::size_t i = 0; // next frame of the file
    while (i < fileFrames && Silent(&file.samples[i * ch], ch))
        ++i;
    std::size_t j = 0; // next frame of the recording
    while (j < recFrames && Silent(&rec[j * ch], ch))
        ++j;
    if (j == recFrames) {
        std::printf("the recording (%zu frames) is silent throughout\n", recFrames);
        return 1;
    }
    const std::size_t recStart = j, fileStart = i;

    // Walk both in step. Silence in the recording where the file has sound is a gap (the output ran
    // dry for a moment and the server played silence); the file's frames must then come after it.
    std::size_t gaps = 0, gapFrames = 0, gapStart = 0;
    bool inGap = false;
    while (i < fileFrames && j < recFrames) {
        const std::int16_t* a = &file.samples[i * ch];
        const std::int16_t* b = &rec[j * ch];
        if (std::equal(a, a + ch, b)) {
            ++i, ++j;
            inGap = false;
        } else if (Silent(b, ch)) {
            if (!inGap)
                ++gaps, gapStart = i;
            inGap = true;
            ++gapFrames, ++j;
        } else {
            std::printf("frame %zu of the file came back altered: (%d, %d) instead of (%d, %d)\n", i, b[0],
                        b[ch - 1], a[0], a[ch - 1]);
            return 1;
        }
    }
    if (i < fileFrames) {
        if (inGap)
            std::printf(
                "the last %zu frames of the file (%.1f ms, from frame %zu) never came: silence instead\n",
                fileFrames - gapStart, ms(fileFrames - gapStart), gapStart);
        else
            std::printf("the recording stops at frame %zu of the file's %zu\n", i, fileFrames);
        return 1;
    }
    std::size_t loudAfter = 0;
    for (; j < recFrames; ++j)
        loudAfter += !Silent(&rec[j * ch], ch);
    if (loudAfter) {
        std::printf("%zu frames of sound follow the file's end\n", loudAfter);
        return 1;
    }
    std::printf(
        "file starts %.1f ms into the recording; all %zu frames came back unchanged and in order, then "
        "silence",
        ms(recStart), fileFrames - fileStart);
    if (gaps)
        std::printf("; %zu gaps of silence within (%.1f ms in all)", gaps, ms(gapFrames));
    std::printf("\n");
    if (ms(gapFrames) > maxGapMs) {
        std::printf("the gaps exceed %.0f ms\n", maxGapMs);
        return 1;
    }
    return 0;
}

int Sound(const char* recordingPath, double minMs, double maxMs, double maxGapMs) {
    std::string raw;
    if (!ReadAll(recordingPath, raw)) {
        std::printf("cannot read %s\n", recordingPath);
        return 2;
    }
    std::vector<std::int16_t> rec(raw.size() / 2);
    std::memcpy(rec.data(), raw.data(), rec.size() * 2);
    const std::size_t frames = rec.size() / kChannels;
    const auto ms = [](std::size_t count) { return count * 1000.0 / kRate; };
    const auto silent = [&](std::size_t frame) { return Silent(&rec[frame * kChannels], kChannels); };

    std::size_t first = 0, last = frames;
    while (first < frames && silent(first))
        ++first;
    while (last > first && silent(last - 1))
        --last;
    if (first == last) {
        std::printf("the recording (%zu frames, %.1f ms) is silent throughout\n", frames, ms(frames));
        return 1;
    }
    // Music has no millisecond of exact digital silence in it; such a run is the output running dry.
    const std::size_t gapFrames = kRate / 1000;
    std::size_t gaps = 0, gapTotal = 0, run = 0, sounding = 0;
    double sumSquares = 0;
    int peak = 0;
    for (std::size_t f = first; f < last; ++f) {
        if (silent(f)) {
            ++run;
            continue;
        }
        if (run >= gapFrames)
            ++gaps, gapTotal += run;
        else
            sounding += run; // a short run of zeros is part of the sound (a waveform crossing zero)
        run = 0;
        ++sounding;
        for (int c = 0; c < kChannels; ++c) {
            const int sample = rec[f * kChannels + c];
            sumSquares += static_cast<double>(sample) * sample;
            peak = std::max(peak, std::abs(sample));
        }
    }
    const auto dbfs = [](double level) { return level > 0 ? 20.0 * std::log10(level / 32768.0) : -999.0; };
    const double rms = dbfs(std::sqrt(sumSquares / (static_cast<double>(sounding) * kChannels)));
    std::printf(
        "sound from %.1f ms to %.1f ms of the recording: %.1f ms sounding, RMS %.1f dBFS, peak %.1f dBFS",
        ms(first), ms(last), ms(sounding), rms, dbfs(peak));
    if (gaps)
        std::printf("; %zu gaps of silence within (%.1f ms in all)", gaps, ms(gapTotal));
    std::printf("\n");
    int status = 0;
    if (ms(sounding) < minMs || ms(sounding) > maxMs) {
        std::printf("it sounds for %.1f ms; expected %.0f to %.0f ms\n", ms(sounding), minMs, maxMs);
        status = 1;
    }
    if (ms(gapTotal) > maxGapMs) {
        std::printf("the gaps exceed %.0f ms\n", maxGapMs);
        status = 1;
    }
    if (rms < -40.0) {
        std::printf("too quiet for music: RMS %.1f dBFS, below -40 dBFS\n", rms);
        status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && !std::strcmp(argv[1], "write"))
        return Write(argv[2], std::atof(argv[3]));
    if ((argc == 4 || argc == 5) && !std::strcmp(argv[1], "match"))
        return Match(argv[2], argv[3], argc == 5 ? std::atof(argv[4]) : 0.0);
    if ((argc == 5 || argc == 6) && !std::strcmp(argv[1], "sound"))
        return Sound(argv[2], std::atof(argv[3]), std::atof(argv[4]), argc == 6 ? std::atof(argv[5]) : 0.0);
    std::fprintf(stderr, "usage: pcmtool write FILE.wav|FILE.flac SECONDS\n"
                         "       pcmtool match RECORDING.raw FILE.wav [MAX_GAP_MS]\n"
                         "       pcmtool sound RECORDING.raw MIN_MS MAX_MS [MAX_GAP_MS]\n");
    return 2;
}
