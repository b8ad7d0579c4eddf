/*
 * Decodes an audio file through a libsndfile handle, which open checks and hands to the new
 * source, whose destructor closes it. The sample type is chosen once from the file's encoding, and
 * read picks its libsndfile call by it, so the samples written match what format() reports.
 */
#include "mci/waveaudio/SndfileSource.h"

#include <cstdio>

#include "mci/FileCheck.h"

namespace mci {

namespace {

constexpr int maxOutputChannels = 8;

// The submask leaves out the container and byte order: 24-bit PCM gives Float32 in a WAV or an
// AIFF file alike.
SampleType sampleTypeFor(int sndfileFormat) {
    switch (sndfileFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return SampleType::Float32;
    default:
        return SampleType::Int16;
    }
}

} // namespace

MCIERROR SndfileSource::open(const char* path, std::unique_ptr<Source>& source) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr)
        return refusalOrSystemError(path, MCIERR_INVALID_FILE);
    // No source owns the handle yet, so a refusal has to close it here. A file of zero frames is
    // accepted.
    if (info.channels < 1 || info.channels > maxOutputChannels || info.samplerate < 1 || info.frames < 0) {
        sf_close(file);
        return MCIERR_INVALID_FILE;
    }
    source.reset(new SndfileSource(file, info));
    return 0;
}

SndfileSource::SndfileSource(SNDFILE* file, const SF_INFO& info)
    : file_(file), format_{info.samplerate, info.channels, sampleTypeFor(info.format)},
      frames_(static_cast<std::uint64_t>(info.frames)) {}

SndfileSource::~SndfileSource() {
    sf_close(file_);
}

// sf_seek returns -1 past the end and for codecs that cannot seek, without setting sf_error.
bool SndfileSource::seek(std::uint64_t frame) {
    if (frame > frames_)
        return false;
    return sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) == static_cast<sf_count_t>(frame);
}

// Counts are in frames, so out needs room for frames times channels samples; 0 means the end or a
// failed read.
std::size_t SndfileSource::read(std::byte* out, std::size_t frames) {
    const auto count = static_cast<sf_count_t>(frames);
    const sf_count_t got = format_.sampleType == SampleType::Int16
                               ? sf_readf_short(file_, reinterpret_cast<short*>(out), count)
                               : sf_readf_float(file_, reinterpret_cast<float*>(out), count);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

} // namespace mci
