// The checked reader: paranoia compares overlapping reads of the drive and reads again where they
// disagree. Starting it reads audio (a test read of the drive), so it starts on the first read,
// on the worker thread that feeds the output.
//
// Where paranoia gives up on a stretch it cannot read (a scratch), it says where the stretch
// starts; what it returns from there is not the disc's. The sectors from there are read one by one,
// each tried a few times, for a short window: a sector that reads plays as read, one that does not
// plays as silence of its own length, and paranoia takes over again after the window.
//
// libcdio's paranoia headers stay out of this one: cdda.h defines macros (TOC, cdda_*,
// paranoia_*) that would collide with names elsewhere.
#pragma once

#include <optional>

#include "mci/cdaudio/CheckedReader.h"

struct cdrom_drive_s;
struct cdrom_paranoia_s;

namespace mci {

class ParanoiaReader : public CheckedReader {
  public:
    explicit ParanoiaReader(_CdIo* cdio) : cdio_(cdio) {}
    ~ParanoiaReader() override;
    ParanoiaReader(const ParanoiaReader&) = delete;
    ParanoiaReader& operator=(const ParanoiaReader&) = delete;

    SectorRead read(std::uint32_t sector, std::byte* out) override;

  private:
    bool start();
    bool reads(std::uint32_t sector) const;
    bool moveTo(std::uint32_t sector);
    SectorRead readDirect(std::uint32_t sector, std::byte* out);

    _CdIo* cdio_;                                    // the drive, closed by its owner after this reader
    cdrom_drive_s* audio_ = nullptr;                 // paranoia's view of the drive
    cdrom_paranoia_s* paranoia_ = nullptr;           // reads through audio_
    bool started_ = false;                           // tried to start, whether or not it did
    std::optional<std::uint32_t> next_;              // where paranoia reads next
    std::uint32_t directFrom_ = 0, directUntil_ = 0; // the window read sector by sector
};

} // namespace mci
