// The samples of an audio file a cue sheet names as WAVE, read as a disc holds them: 16-bit stereo
// frames at 44,100 Hz. Reading them lives in modules of their own, loaded for the first such sheet,
// so that a CD device on a drive or a BIN/CUE image loads no audio file library: FLAC files through
// libFLAC (cdaudio/flac, libmcicdflac.so), and any file libsndfile opens (WAV, FLAC, AIFF, Ogg;
// cdaudio/wave, libmcicdwave.so), which also takes a .flac file the first does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "mci/mci.h"

namespace mci {

class AudioFileReader {
  public:
    virtual ~AudioFileReader() = default;
    virtual std::uint64_t frames() const = 0;
    // Reads `count` frames from frame `first` into out (4 bytes each, little-endian); false when the
    // file gives fewer.
    virtual bool read(std::uint64_t first, std::size_t count, std::byte* out) = 0;
};

// A file's format as people name it: "96000 Hz 24-bit stereo" (samples "24-bit").
std::string audioFormatText(int rate, const std::string& samples, int channels);

// The module's entry (kind "audiofile"): opens a file, or says why not: MCIERR_CD_SHEET_FILE_MISSING,
// MCIERR_CD_SHEET_FILE_UNREADABLE for a file that is no audio file libsndfile reads, MCIERR_SYSTEM
// when the system could not read it, or MCIERR_CD_SHEET_AUDIO_FORMAT for a file that is not
// 44.1 kHz 16-bit stereo (it would play at the wrong speed or with a changed sound); `format` then
// gets what it is instead ("96000 Hz 24-bit stereo").
using AudioFileReaderFactory = MCIERROR (*)(const std::string& path, std::unique_ptr<AudioFileReader>& reader,
                                            std::string& format);

} // namespace mci
