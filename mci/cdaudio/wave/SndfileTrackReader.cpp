// The cue sheets' audio files through libsndfile.
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>

#include "mci/FileCheck.h"
#include "mci/ModuleDescriptor.h"
#include "mci/cdaudio/AudioFileReader.h"
#include "mci/cdaudio/CueSheet.h"

namespace mci {

namespace {

constexpr int discRate = 44100;

class SndfileTrackReader : public AudioFileReader {
  public:
    SndfileTrackReader(SNDFILE* file, std::uint64_t frames) : file_(file), frames_(frames) {}
    ~SndfileTrackReader() override { sf_close(file_); }
    SndfileTrackReader(const SndfileTrackReader&) = delete;
    SndfileTrackReader& operator=(const SndfileTrackReader&) = delete;

    std::uint64_t frames() const override { return frames_; }

    // A sample as 16 bits: libsndfile gives a 16-bit file's samples exactly (FLAC, AIFF and WAV alike).
    bool read(std::uint64_t first, std::size_t count, std::byte* out) override {
        if (first != next_ && sf_seek(file_, static_cast<sf_count_t>(first), SEEK_SET) < 0)
            return false;
        const sf_count_t got =
            sf_readf_short(file_, reinterpret_cast<short*>(out), static_cast<sf_count_t>(count));
        next_ = first + static_cast<std::uint64_t>(std::max<sf_count_t>(got, 0));
        return got == static_cast<sf_count_t>(count);
    }

  private:
    SNDFILE* file_;
    std::uint64_t frames_;
    std::uint64_t next_ = 0;
};

// A CD's samples are 16-bit: a file of other sizes would be changed by the reading, so only 16-bit
// files are taken, and the lossy formats (Vorbis, Opus), which have no sample size of their own.
bool cdSamples(int format) {
    const int subtype = format & SF_FORMAT_SUBMASK;
    return subtype == SF_FORMAT_PCM_16 || subtype == SF_FORMAT_VORBIS || subtype == SF_FORMAT_OPUS;
}

// A file's format as people name it (audioFormatText).
std::string formatOf(const SF_INFO& info) {
    const char* samples = "compressed";
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        samples = "8-bit";
        break;
    case SF_FORMAT_PCM_16:
        samples = "16-bit";
        break;
    case SF_FORMAT_PCM_24:
        samples = "24-bit";
        break;
    case SF_FORMAT_PCM_32:
        samples = "32-bit";
        break;
    case SF_FORMAT_FLOAT:
        samples = "32-bit float";
        break;
    case SF_FORMAT_DOUBLE:
        samples = "64-bit float";
        break;
    }
    return audioFormatText(info.samplerate, samples, info.channels);
}

MCIERROR openAudioFile(const std::string& path, std::unique_ptr<AudioFileReader>& reader,
                       std::string& format) {
    if (MCIERROR error = sheetFileCheck(path))
        return error;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return refusalOrSystemError(path.c_str(), MCIERR_CD_SHEET_FILE_UNREADABLE);
    if (info.samplerate != discRate || info.channels != 2 || !cdSamples(info.format)) {
        format = formatOf(info);
        sf_close(file);
        return MCIERR_CD_SHEET_AUDIO_FORMAT;
    }
    reader = std::make_unique<SndfileTrackReader>(file, static_cast<std::uint64_t>(info.frames));
    return 0;
}

const AudioFileReaderFactory factory = &openAudioFile;

} // namespace

} // namespace mci

// The module's audio file readers, which the cue image finds through the descriptor.
MCI_MODULE(cdwave, "audiofile", mci::factory);
