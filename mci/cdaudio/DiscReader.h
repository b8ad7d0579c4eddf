// Reads an audio disc through libcdio: its table of contents, and its audio one sector at a time.
// A real drive's sectors are verified by paranoia (a CheckedReader, loaded on the first read);
// an image's are read as they are. Opening reads the table of contents only, which the drive
// keeps at hand; reads belong to the thread that feeds the output. After opening, one thread at a
// time uses the reader.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "mci/cdaudio/CheckedReader.h"
#include "mci/cdaudio/Drive.h"
#include "mci/cdaudio/TableOfContents.h"

namespace mci {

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

    _CdIo* cdio_;
    TableOfContents toc_;
    bool checked_;                                 // read through paranoia's checks (a real drive)
    std::unique_ptr<CheckedReader> checkedReader_; // once the first checked read loaded it
    std::string privateFolder_;                    // links that let libcdio read a sheet naming another .bin
};

} // namespace mci
