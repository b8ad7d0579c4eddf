/*
 * Makes sound files with known content and checks what a player put out against it. A pattern
 * frame carries its own number in its two samples: writePatternWav stores such frames,
 * patternFramesIn reads the numbers back from raw output, and describeRuns turns them into ranges
 * in which a gap or a repeat shows. patternFramesIn undoes patternSample's coding, so the two must
 * change together. Tones in other encodings, whole-file access, polling and a thread count
 * complete the set.
 */
#include "TestAudio.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Channel 0 counts the frame in 30000s, channel 1 the rest, both from 1: never 0.
constexpr std::int16_t patternStep = 30000;

// Frame 65000 becomes 3 and 5001: 65000 / 30000 + 1 and 65000 % 30000 + 1. Channel 1 stays within
// 1 to 30000, which fits 16 bits.
std::int16_t patternSample(std::uint64_t frame, int channel) {
    return static_cast<std::int16_t>((channel == 0 ? frame / patternStep : frame % patternStep) + 1);
}

void writeSound(const std::string& path, int format, int rate, int channels,
                const std::vector<float>& samples, const std::vector<short>& shorts) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // The shorts are written if there are any, the floats otherwise. The sizes count samples, so
    // dividing by the channels gives the frames that libsndfile expects.
    if (shorts.empty())
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    else
        sf_writef_short(file, shorts.data(), static_cast<sf_count_t>(shorts.size()) / channels);
    sf_close(file);
}

} // namespace

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so it needs a writable string, and root_ is taken from it
    // only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "mci-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void writePatternWav(const std::string& path, std::uint64_t frames, int rate) {
    std::vector<short> samples;
    for (std::uint64_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < patternChannels; ++channel)
            samples.push_back(patternSample(frame, channel));
    writeSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, patternChannels, {}, samples);
}

std::vector<std::byte> patternBytes(std::uint64_t first, std::uint64_t end) {
    std::vector<std::byte> bytes;
    for (std::uint64_t frame = first; frame < end; ++frame)
        for (int channel = 0; channel < patternChannels; ++channel) {
            const std::int16_t sample = patternSample(frame, channel);
            const auto* raw = reinterpret_cast<const std::byte*>(&sample);
            bytes.insert(bytes.end(), raw, raw + sizeof sample);
        }
    return bytes;
}

std::vector<std::uint64_t> patternFramesIn(const std::vector<std::byte>& output) {
    const std::vector<std::byte> played = withoutSilence(output, patternChannels * sizeof(std::int16_t));
    std::vector<std::uint64_t> frames;
    for (std::size_t at = 0; at < played.size(); at += 4) {
        std::int16_t samples[2];
        std::memcpy(samples, played.data() + at, sizeof samples);
        // Samples 3 and 5001 give 2 * 30000 + 5000 = 65000. Samples changed on the way, by a
        // volume for instance, decode to other numbers.
        frames.push_back(static_cast<std::uint64_t>(samples[0] - 1) * patternStep +
                         static_cast<std::uint64_t>(samples[1] - 1));
    }
    return frames;
}

// Frames 5, 6, 7, 10 give "5..8, 10..11", each end being one past the last frame. A repeated frame
// also starts a new run: 3, 3 gives "3..4, 3..4".
std::string describeRuns(const std::vector<std::uint64_t>& frames) {
    std::string text;
    for (std::size_t start = 0, end = 0; start < frames.size(); start = end) {
        for (end = start + 1; end < frames.size() && frames[end] == frames[end - 1] + 1;)
            ++end;
        text += (text.empty() ? "" : ", ") + std::to_string(frames[start]) + ".." +
                std::to_string(frames[end - 1] + 1);
    }
    return text;
}

void writeTone(const std::string& path, int format, int rate, std::uint64_t frames) {
    std::vector<float> samples;
    // The values stay between -0.59 and 0.61, inside the -1 to 1 range of float samples. The
    // offset makes frame 0 nonzero, where the sine is 0.
    for (std::uint64_t frame = 0; frame < frames; ++frame)
        samples.push_back(0.6f * static_cast<float>(std::sin(static_cast<double>(frame) * 0.05)) + 0.01f);
    writeSound(path, format, rate, 1, samples, {});
}

void writeToneWav(const std::string& path, int encoding, std::uint64_t frames) {
    writeTone(path, SF_FORMAT_WAV | encoding, patternRate, frames);
}

std::vector<std::byte> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    if (!chars.empty()) // an empty vector's data() may be null, which memcpy must not be given
        std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

void writeFile(const std::string& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A frame is kept whole if one byte of it is nonzero, so a frame silent in just one channel stays
// aligned. An incomplete frame at the end is dropped. frameBytes must be above 0, or the loop
// would not advance.
std::vector<std::byte> withoutSilence(const std::vector<std::byte>& samples, std::size_t frameBytes) {
    std::vector<std::byte> kept;
    for (std::size_t at = 0; at + frameBytes <= samples.size(); at += frameBytes) {
        const auto frame = samples.begin() + static_cast<std::ptrdiff_t>(at);
        const auto frameEnd = frame + static_cast<std::ptrdiff_t>(frameBytes);
        if (std::any_of(frame, frameEnd, [](std::byte b) { return b != std::byte{0}; }))
            kept.insert(kept.end(), frame, frameEnd);
    }
    return kept;
}

std::string differenceBetween(const std::vector<std::byte>& actual, const std::vector<std::byte>& expected) {
    if (actual == expected)
        return "";
    // This form stops at the end of the shorter vector: if 10 bytes equal the first 10 of 12, the
    // difference is reported at byte 10.
    const auto [at, ignored] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return std::to_string(actual.size()) + " bytes against " + std::to_string(expected.size()) +
           " expected, first difference at byte " + std::to_string(at - actual.begin());
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // done() is asked before the clock, so it runs once even with 0 seconds, and a condition that
    // came true during the last sleep still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::size_t threadCount() {
    // ThreadSanitizer's runtime starts a thread of its own along with the process's first new one:
    // one thread started and ended first makes it part of every count alike.
    [[maybe_unused]] static const bool runtimeThreadsStarted = [] {
        std::thread([] {}).join();
        return true;
    }();
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}
