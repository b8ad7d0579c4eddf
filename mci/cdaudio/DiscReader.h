// Reads an audio disc: its table of contents, and its audio one sector at a time. A real drive and a
// cdrdao TOC image are read through libcdio, a real drive's sectors verified by paranoia (a
// CheckedReader, loaded on the first read); a cue sheet's image is read by CueImage, as it is. Opening reads
// the table of contents only, which the drive keeps at hand; reads belong to the thread that feeds the
// output. After opening, one thread at a time uses the reader.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "mci/cdaudio/CheckedReader.h"
#include "mci/cdaudio/CueImage.h"
#include "mci/cdaudio/Drive.h"
#include "mci/cdaudio/TableOfContents.h"

namespace mci {

class DiscReader {
  public:
    // MCIERR_CD_UNREADABLE when libcdio cannot read a table of contents from the drive's disc; a
    // cue sheet's own errors (CueSheet.h, CueImage.h) for one that cannot be played, with `reason`
    // saying why in words that name the sheet ("album.cue: track 2's file ...").
    static MCIERROR open(const Drive& drive, std::unique_ptr<DiscReader>& reader, std::string& reason);
    ~DiscReader();
    DiscReader(const DiscReader&) = delete;
    DiscReader& operator=(const DiscReader&) = delete;

    const TableOfContents& toc() const { return toc_; }
    // The disc's CD-TEXT, or its cue sheet's titles and performers.
    const DiscText& text() const { return text_; }
    // Reads sectorBytes bytes of the sector into out; silence where it is Unreadable.
    SectorRead read(std::uint32_t sector, std::byte* out);
    // Reads up to `count` sectors from `first`; the number read before one that Failed. An image
    // reads them in runs, a drive one by one.
    std::uint32_t read(std::uint32_t first, std::uint32_t count, std::byte* out);
    // How many sectors a read had best ask for: a second of audio from an image, which costs one
    // read of its file; one from a drive, whose reads go through paranoia sector by sector and
    // whose first sound should not wait for more.
    std::uint32_t preferredRun() const { return image_ ? sectorsPerSecond : 1; }

  private:
    static constexpr std::uint32_t sectorsPerSecond = 75;

    explicit DiscReader(TableOfContents toc) : toc_(std::move(toc)) {}
    static MCIERROR openCueSheet(const std::string& path, std::unique_ptr<DiscReader>& reader,
                                 std::string& reason);
    SectorRead readChecked(std::uint32_t sector, std::byte* out);
    SectorRead readAsIs(std::uint32_t sector, std::byte* out);

    TableOfContents toc_;
    DiscText text_;
    _CdIo* cdio_ = nullptr;                        // a drive or a TOC image
    bool checked_ = false;                         // read through paranoia's checks (a real drive)
    std::unique_ptr<CheckedReader> checkedReader_; // once the first checked read loaded it
    std::unique_ptr<CueImage> image_;              // a cue sheet's image
};

} // namespace mci
