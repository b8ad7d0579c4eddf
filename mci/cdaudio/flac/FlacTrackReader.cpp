// The cue sheets' FLAC files through libFLAC's own decoder, the way most people keep their rips. It
// decodes straight into the frames asked for: no conversion through a general-purpose library's
// buffers, and only libFLAC is loaded for it.
#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "mci/ModuleDescriptor.h"
#include "mci/cdaudio/AudioFileReader.h"
#include "mci/cdaudio/CueSheet.h"

namespace mci {

namespace {

constexpr unsigned discRate = 44100;
// The file is read through a buffer this large: a second of CD audio compresses to about 100 KB.
constexpr std::size_t readBufferBytes = 256 * 1024;

class FlacTrackReader : public AudioFileReader {
  public:
    FlacTrackReader() : decoder_(FLAC__stream_decoder_new()) {}
    ~FlacTrackReader() override {
        if (decoder_ == nullptr)
            return;
        FLAC__stream_decoder_finish(decoder_); // closes the file
        FLAC__stream_decoder_delete(decoder_);
    }
    FlacTrackReader(const FlacTrackReader&) = delete;
    FlacTrackReader& operator=(const FlacTrackReader&) = delete;

    // Opens the file and reads its stream information. False when it is no FLAC stream this reader
    // takes (libFLAC cannot read it, or it does not say its length).
    bool open(const std::string& path) {
        if (decoder_ == nullptr)
            return false;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        std::setvbuf(file, nullptr, _IOFBF, readBufferBytes);
        // libFLAC would look through a whole file for a stream's start: another kind of file is
        // turned away by its first bytes (a FLAC stream's, or a tag that may come before them).
        char start[4] = {};
        if (std::fread(start, 1, sizeof start, file) != sizeof start ||
            (std::memcmp(start, "fLaC", 4) != 0 && std::memcmp(start, "ID3", 3) != 0) ||
            std::fseek(file, 0, SEEK_SET) != 0) {
            std::fclose(file);
            return false;
        }
        // The decoder owns the file from here, and closes it even when the start fails.
        if (FLAC__stream_decoder_init_FILE(decoder_, file, &FlacTrackReader::onFrame,
                                           &FlacTrackReader::onMetadata, &FlacTrackReader::onError,
                                           this) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
            return false;
        return FLAC__stream_decoder_process_until_end_of_metadata(decoder_) && !failed_ && rate_ != 0 &&
               frames_ != 0;
    }

    unsigned rate() const { return rate_; }
    unsigned channels() const { return channels_; }
    unsigned bitsPerSample() const { return bits_; }
    std::uint64_t frames() const override { return frames_; }

    bool read(std::uint64_t first, std::size_t count, std::byte* out) override {
        if (first != next_ && !seek(first))
            return false;
        out_ = reinterpret_cast<std::int16_t*>(out);
        wanted_ = count;
        takeHeld();
        while (wanted_ > 0 && !failed_ &&
               FLAC__stream_decoder_get_state(decoder_) != FLAC__STREAM_DECODER_END_OF_STREAM)
            if (!FLAC__stream_decoder_process_single(decoder_))
                failed_ = true;
        next_ = first + (count - wanted_);
        out_ = nullptr;
        // libFLAC stands silence in for a damaged block: a read that met one fails.
        const bool whole = wanted_ == 0 && !failed_;
        wanted_ = 0;
        return whole;
    }

  private:
    // Decoding goes on from `frame`. libFLAC hands over the block that holds it during the seek,
    // from that frame on; it waits in held_ for the read. A decoder stopped by damage is set going
    // again first, so that the rest of the file still plays.
    bool seek(std::uint64_t frame) {
        if (FLAC__stream_decoder_get_state(decoder_) == FLAC__STREAM_DECODER_ABORTED)
            FLAC__stream_decoder_flush(decoder_);
        held_.clear();
        heldAt_ = 0;
        failed_ = false;
        decoded_ = frame;
        if (frame >= frames_ || !FLAC__stream_decoder_seek_absolute(decoder_, frame)) {
            if (FLAC__stream_decoder_get_state(decoder_) == FLAC__STREAM_DECODER_SEEK_ERROR)
                FLAC__stream_decoder_flush(decoder_);
            next_ = frames_ + 1; // unknown: the next read seeks again
            return false;
        }
        next_ = frame;
        return !failed_;
    }

    // Frames decoded beyond the last read's come first.
    void takeHeld() {
        const std::size_t frames = std::min((held_.size() - heldAt_) / 2, wanted_);
        std::copy_n(held_.begin() + static_cast<std::ptrdiff_t>(heldAt_), frames * 2, out_);
        out_ += frames * 2;
        wanted_ -= frames;
        heldAt_ += frames * 2;
        if (heldAt_ == held_.size()) {
            held_.clear();
            heldAt_ = 0;
        }
    }

    // A decoded block: into the read's frames while it wants any, the rest held for the next read.
    void take(std::size_t frames, const FLAC__int32* const channel[]) {
        std::size_t i = 0;
        for (; i < frames && wanted_ > 0; ++i, --wanted_) {
            *out_++ = static_cast<std::int16_t>(channel[0][i]);
            *out_++ = static_cast<std::int16_t>(channel[1][i]);
        }
        for (; i < frames; ++i) {
            held_.push_back(static_cast<std::int16_t>(channel[0][i]));
            held_.push_back(static_cast<std::int16_t>(channel[1][i]));
        }
    }

    static FLAC__StreamDecoderWriteStatus onFrame(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                  const FLAC__int32* const buffer[], void* self) {
        auto* reader = static_cast<FlacTrackReader*>(self);
        // Every frame of a stream this reader took is 16-bit stereo, and each follows the last (after
        // a seek, the first starts at the frame sought): anything else is damage, which libFLAC
        // skips, and what follows would be heard in the wrong place.
        const FLAC__FrameHeader& header = frame->header;
        if (header.channels != 2 || header.bits_per_sample != 16 ||
            header.number_type != FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER ||
            header.number.sample_number != reader->decoded_) {
            reader->failed_ = true;
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        reader->decoded_ += header.blocksize;
        reader->take(header.blocksize, buffer);
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void onMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* self) {
        if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
            return;
        auto* reader = static_cast<FlacTrackReader*>(self);
        const FLAC__StreamMetadata_StreamInfo& info = metadata->data.stream_info;
        reader->rate_ = info.sample_rate;
        reader->channels_ = info.channels;
        reader->bits_ = info.bits_per_sample;
        reader->frames_ = info.total_samples;
    }

    // A damaged frame: what was asked for cannot be given exactly, so the read fails.
    static void onError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* self) {
        static_cast<FlacTrackReader*>(self)->failed_ = true;
    }

    FLAC__StreamDecoder* decoder_;
    unsigned rate_ = 0;
    unsigned channels_ = 0;
    unsigned bits_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t next_ = 0;    // the frame the next read would start at without a seek
    std::uint64_t decoded_ = 0; // the frame the decoder's next block starts at
    bool failed_ = false;
    // During a read: where the next decoded frame goes, and how many are still wanted.
    std::int16_t* out_ = nullptr;
    std::size_t wanted_ = 0;
    std::vector<std::int16_t> held_; // decoded, not yet read: interleaved samples from heldAt_
    std::size_t heldAt_ = 0;
};

// Anything this reader does not take (not FLAC, no stated length) is left to the general reader,
// which says what is wrong with it; a FLAC file of another format is refused here.
MCIERROR openFlacFile(const std::string& path, std::unique_ptr<AudioFileReader>& reader,
                      std::string& format) {
    if (MCIERROR error = sheetFileCheck(path))
        return error;
    auto flac = std::make_unique<FlacTrackReader>();
    if (!flac->open(path))
        return MCIERR_CD_SHEET_FILE_UNREADABLE;
    if (flac->rate() != discRate || flac->channels() != 2 || flac->bitsPerSample() != 16) {
        format =
            audioFormatText(static_cast<int>(flac->rate()), std::to_string(flac->bitsPerSample()) + "-bit",
                            static_cast<int>(flac->channels()));
        return MCIERR_CD_SHEET_AUDIO_FORMAT;
    }
    reader = std::move(flac);
    return 0;
}

const AudioFileReaderFactory factory = &openFlacFile;

} // namespace

} // namespace mci

// The module's FLAC reader, which the cue image asks first for a file named .flac.
MCI_MODULE(cdflac, "audiofile", mci::factory);
