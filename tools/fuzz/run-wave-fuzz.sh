#!/usr/bin/env bash
# Builds the libFuzzer target of the waveaudio device's open path (mci/waveaudio/SndfileSource.cpp
# over libsndfile) with clang and the address and undefined-behaviour sanitizers, writes seeds (a
# short file in each format the WAV dialog plays, with libsndfile), and fuzzes for a bounded time.
# libsndfile itself is Debian's, not instrumented: what is checked is the device's use of it. Not
# part of the normal build or tests.
#
# Usage: tools/fuzz/run-wave-fuzz.sh [seconds]     (default 60)
# Works in build-fuzz/wave/ (or $FUZZ_DIR); the corpus it grows there is reused by later runs.
# A crash leaves its input there as crash-*; run "$dir/wave_fuzz crash-..." to replay it.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
fuzz_init wave "${1:-}"

"$cxx" "${fuzz_flags[@]}" "$root/tools/fuzz/wave_fuzz.cpp" "$root/mci/waveaudio/SndfileSource.cpp" -lsndfile \
  -o "$dir/wave_fuzz"

# Seeds: the first byte picks the extension (the target's order: wav flac ogg aiff au mp3).
"$cxx" -std=c++20 -x c++ - -lsndfile -o "$dir/make_seeds" <<'CPP'
#include <sndfile.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
int main(int, char** argv) {
    const struct { int index, format, rate, channels; const char* name; } kinds[] = {
        {0, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, "wav16"}, {0, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 8000, 1, "adpcm"},
        {0, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 2, "float"},  {1, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 2, "flac"},
        {2, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, "vorbis"}, {3, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1, "aiff"},
        {4, SF_FORMAT_AU | SF_FORMAT_ULAW, 8000, 1, "ulaw"}};
    std::vector<float> samples(2 * 2000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
    for (const auto& kind : kinds) {
        const std::string path = std::string(argv[1]) + "/" + kind.name;
        SF_INFO info{0, kind.rate, kind.channels, kind.format, 0, 0};
        SNDFILE* file = sf_open((path + ".tmp").c_str(), SFM_WRITE, &info);
        if (!file) continue;
        sf_writef_float(file, samples.data(), 2000 / kind.channels);
        sf_close(file);
        std::ifstream in(path + ".tmp", std::ios::binary);
        std::string bytes(1, static_cast<char>(kind.index));
        bytes.append(std::istreambuf_iterator<char>(in), {});
        std::ofstream(path, std::ios::binary) << bytes;
        std::remove((path + ".tmp").c_str());
    }
}
CPP
"$dir/make_seeds" "$dir/seeds"

fuzz_run wave_fuzz "the waveaudio open path" 16384
