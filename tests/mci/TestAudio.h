// Files for the mci tests: a temporary folder, WAV files written with libsndfile, and reading back
// what SDL's disk driver wrote.
//
// The pattern files are 16-bit stereo; every frame is different and none is silent, so the frames
// that reached the output can be told apart from the silence SDL writes while the output starts,
// and when it outruns the worker (the disk driver without delay runs far faster than real time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (root_ / name).string(); }

  private:
    std::filesystem::path root_;
};

constexpr int patternRate = 8000;
constexpr int patternChannels = 2;

void writePatternWav(const std::string& path, std::uint64_t frames, int rate = patternRate);
// The bytes of pattern frames [first, end) as the file holds them (native 16-bit).
std::vector<std::byte> patternBytes(std::uint64_t first, std::uint64_t end);
// The pattern frames found in raw 16-bit stereo output, silent frames left out.
std::vector<std::uint64_t> patternFramesIn(const std::vector<std::byte>& output);
// "first..end" for one unbroken run of frames, the runs joined by ", " otherwise; "" for none.
std::string describeRuns(const std::vector<std::uint64_t>& frames);

// A mono tone in a libsndfile format (major format and encoding: SF_FORMAT_FLAC | SF_FORMAT_PCM_16).
void writeTone(const std::string& path, int format, int rate, std::uint64_t frames);
// A mono 8 kHz tone WAV in the given libsndfile encoding (SF_FORMAT_PCM_16, SF_FORMAT_ULAW, ...).
void writeToneWav(const std::string& path, int encoding, std::uint64_t frames);

std::vector<std::byte> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::byte>& bytes);
// Frames of frameBytes bytes that are not all zero.
std::vector<std::byte> withoutSilence(const std::vector<std::byte>& samples, std::size_t frameBytes);
// "" when the two are equal, else their sizes and the first byte where they differ.
std::string differenceBetween(const std::vector<std::byte>& actual, const std::vector<std::byte>& expected);

// Polls done() every millisecond until it is true or `seconds` have passed; returns whether it
// came true. Every wait of the tests has a deadline, so a fault fails a test instead of hanging it.
bool waitUntil(const std::function<bool()>& done, double seconds);

// The threads of this process now (from /proc), to see that a closed device's worker has gone.
std::size_t threadCount();
