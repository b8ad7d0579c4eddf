// Reading a real drive's audio through paranoia's checks, kept in a module of its own
// (cdaudio/paranoia, libmcicdparanoia.so) that is loaded on a real drive's first read: a disc
// image is read as it is, and playing one never loads paranoia.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct _CdIo;

namespace mci {

enum class SectorRead {
    Read,       // the sector's audio
    Unreadable, // paranoia gave up on it after its retries, or it lies outside paranoia's audio
    Failed,     // the drive no longer reads (the disc is gone)
};

class CheckedReader {
  public:
    virtual ~CheckedReader() = default;
    // Reads sectorBytes bytes of the sector into out; silence where it is not Read.
    virtual SectorRead read(std::uint32_t sector, std::byte* out) = 0;
};

// A module's checked reader over an open drive, which the reader uses but does not close; null
// when paranoia cannot be started on it. The entry of the module's descriptor (kind "reader").
using CheckedReaderFactory = std::unique_ptr<CheckedReader> (*)(_CdIo* cdio);

} // namespace mci
