// Reads an audio disc through libcdio and paranoia: its table of contents, and its audio one
// sector at a time, verified by paranoia (overlapping reads compared, and read again where they
// disagree). Opening reads the table of contents only, which the drive keeps at hand; paranoia
// starts on the first read, because starting it reads audio (a test read of the drive), and reads
// belong to the thread that feeds the output. After opening, one thread at a time uses the reader.
//
// libcdio's headers stay out of this one: cdda.h defines macros (TOC, cdda_*, paranoia_*) that
// would collide with names elsewhere.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "mci/cdaudio/Drive.h"
#include "mci/cdaudio/TableOfContents.h"

struct _CdIo;
struct cdrom_drive_s;
struct cdrom_paranoia_s;

namespace mci {

enum class SectorRead {
    Read,       // the sector's audio
    Unreadable, // paranoia gave up on it after its retries, or it lies outside paranoia's audio
    Failed,     // the drive no longer reads (the disc is gone)
};

class DiscReader {
  public:
    // MCIERR_CD_UNREADABLE when libcdio cannot read a table of contents from the drive's disc.
    static MCIERROR open(const Drive& drive, std::unique_ptr<DiscReader>& reader);
    ~DiscReader();
    DiscReader(const DiscReader&) = delete;
    DiscReader& operator=(const DiscReader&) = delete;

    const TableOfContents& toc() const { return toc_; }
    // Reads sectorBytes bytes of the sector into out; silence where it is Unreadable.
    SectorRead read(std::uint32_t sector, std::byte* out);

  private:
    DiscReader(_CdIo* cdio, TableOfContents toc, bool checked)
        : cdio_(cdio), toc_(std::move(toc)), checked_(checked) {}
    SectorRead readChecked(std::uint32_t sector, std::byte* out);
    SectorRead readAsIs(std::uint32_t sector, std::byte* out);
    bool startParanoia();
    bool paranoiaReads(std::uint32_t sector) const;
    bool moveParanoiaTo(std::uint32_t sector);

    _CdIo* cdio_;                          // owned by audio_ once paranoia has started
    cdrom_drive_s* audio_ = nullptr;       // paranoia's view of the drive
    cdrom_paranoia_s* paranoia_ = nullptr; // reads through audio_
    bool paranoiaStarted_ = false;         // tried to start, whether or not it did
    TableOfContents toc_;
    bool checked_;                      // read through paranoia's checks (a real drive)
    std::optional<std::uint32_t> next_; // where paranoia reads next
};

} // namespace mci
