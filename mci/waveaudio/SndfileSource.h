// A source that decodes an audio file with libsndfile: every encoding libsndfile reads (PCM of
// 8 to 32 bits, float, ADPCM, mu-law, A-law, ...). Encodings of at most 16 bits are played as
// 16-bit samples, wider ones and floating point as 32-bit float, at the file's rate and channels.
#pragma once

#include <sndfile.h>

#include <memory>

#include "mci/mci.h"
#include "mci/pipeline/Source.h"

namespace mci {

class SndfileSource : public Source {
  public:
    // Opens path; fails with MCIERR_INVALID_FILE when libsndfile cannot read it or it has more
    // channels than the output takes, with MCIERR_SYSTEM when the system could not read it.
    static MCIERROR open(const char* path, std::unique_ptr<Source>& source);
    ~SndfileSource() override;
    SndfileSource(const SndfileSource&) = delete;
    SndfileSource& operator=(const SndfileSource&) = delete;

    AudioFormat format() const override { return format_; }
    std::uint64_t frameCount() const override { return frames_; }
    bool seek(std::uint64_t frame) override;
    std::size_t read(std::byte* out, std::size_t frames) override;

  private:
    SndfileSource(SNDFILE* file, const SF_INFO& info);

    SNDFILE* file_;
    AudioFormat format_;
    std::uint64_t frames_;
};

} // namespace mci
