// The disc a cue sheet describes, read from the files it names without libcdio: its table of
// contents, and each sector's bytes from wherever they are. The files follow one another on the
// disc in the sheet's order; a track starts at its INDEX 01, so what comes before (an INDEX 00
// pregap, a PREGAP's silence) belongs to the track before it, as a player plays it; a POSTGAP's
// silence follows its track's audio. BINARY files hold little-endian samples, MOTOROLA files
// big-endian ones, WAVE files are read through libsndfile (AudioFileReader.h); a raw file's sectors
// take as many bytes as their track's mode says, audio or data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mci/cdaudio/AudioFileReader.h"
#include "mci/cdaudio/CheckedReader.h"
#include "mci/cdaudio/CueSheet.h"
#include "mci/cdaudio/DiscText.h"
#include "mci/cdaudio/TableOfContents.h"

namespace mci {

class CueImage {
  public:
    // Opens every file the sheet names. MCIERR_CD_SHEET_FILE_MISSING, MCIERR_CD_SHEET_FILE_UNREADABLE
    // (also for a file shorter than its indexes), MCIERR_CD_SHEET_AUDIO_FORMAT, MCIERR_SYSTEM, or
    // MCIERR_CD_SHEET_INVALID for a sheet whose WAVE file holds a data track. `reason`, when given,
    // gets what is wrong in words, naming the file and its track.
    static MCIERROR open(const CueSheet& sheet, std::unique_ptr<CueImage>& image,
                         std::string* reason = nullptr);
    ~CueImage();
    CueImage(const CueImage&) = delete;
    CueImage& operator=(const CueImage&) = delete;

    const TableOfContents& toc() const { return toc_; }
    const DiscText& text() const { return text_; }
    // Reads sectorBytes bytes of a sector; Failed when a file no longer gives them.
    SectorRead read(std::uint32_t sector, std::byte* out);
    // Reads `count` sectors from `first` into out, a run of a file in one read where the sectors
    // follow one another in it; the number read before one that Failed (sectors that are
    // Unreadable hold silence).
    std::uint32_t read(std::uint32_t first, std::uint32_t count, std::byte* out);

  private:
    // A file of the image: a raw one's descriptor, or a WAVE file's reader.
    struct OpenFile {
        int descriptor = -1;
        bool bigEndian = false;
        std::unique_ptr<AudioFileReader> audio;
    };
    // A run of disc sectors: silence, or consecutive sectors of one file, `stride` bytes apart
    // from byte `offset` (a raw file) or 588 frames apart from frame `offset` (a WAVE file).
    struct Span {
        std::uint32_t start = 0, length = 0;
        int file = -1; // -1: silence
        std::uint64_t offset = 0;
        std::uint32_t stride = 0;
    };
    class Layout;

    CueImage() : toc_({{1, 0, 0, true}}, 0) {}
    SectorRead readSpan(const Span& span, std::uint32_t sector, std::byte* out);
    // Sectors [sector, sector + count) of one span in one read; false when the read does not give
    // them all (readSpan then reads them one by one).
    bool readRun(const Span& span, std::uint32_t sector, std::uint32_t count, std::byte* out);

    std::vector<OpenFile> files_;
    std::vector<Span> spans_;
    TableOfContents toc_;
    DiscText text_;
};

} // namespace mci
