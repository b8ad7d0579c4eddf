#include "mci/cdaudio/paranoia/ParanoiaReader.h"
#include "mci/ModuleDescriptor.h"

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <cstring>

#include "mci/cdaudio/CdTime.h"

namespace mci {

namespace {

// Paranoia's checks, except that a sector it cannot read after its retries is skipped rather
// than retried for ever: a scratch costs a moment of silence, not the rest of the disc.
constexpr int paranoiaMode = PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP;
constexpr int retriesPerSector = 10;

// After a skip, how many sectors are read one by one, and how often each is tried.
constexpr std::uint32_t directWindow = 32;
constexpr int directTries = 3;

// Paranoia's callback has no argument of ours, so the reading thread notes where paranoia skipped
// here. Positions are in 16-bit samples.
thread_local std::optional<std::uint32_t> paranoiaSkippedAt;

void noteSkip(long position, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_SKIP && position >= 0 && !paranoiaSkippedAt)
        paranoiaSkippedAt = static_cast<std::uint32_t>(position / CD_FRAMEWORDS);
}

} // namespace

ParanoiaReader::~ParanoiaReader() {
    if (paranoia_ != nullptr)
        cdio_paranoia_free(paranoia_);
    if (audio_ != nullptr)
        cdio_cddap_close_no_free_cdio(audio_);
}

SectorRead ParanoiaReader::read(std::uint32_t sector, std::byte* out) {
    std::memset(out, 0, sectorBytes);
    if (!start())
        return SectorRead::Failed;
    if (!reads(sector))
        return SectorRead::Unreadable;
    if (sector >= directFrom_ && sector < directUntil_)
        return readDirect(sector, out);
    if (!moveTo(sector))
        return SectorRead::Unreadable;
    paranoiaSkippedAt.reset();
    const int16_t* samples = cdio_paranoia_read_limited(paranoia_, &noteSkip, retriesPerSector);
    next_ = samples ? std::optional(sector + 1) : std::nullopt;
    if (samples == nullptr)
        return SectorRead::Failed;
    if (paranoiaSkippedAt) {
        directFrom_ = std::min(*paranoiaSkippedAt, sector);
        directUntil_ = std::max(*paranoiaSkippedAt, sector) + directWindow;
        next_.reset();
        if (sector >= directFrom_)
            return readDirect(sector, out);
    }
    std::memcpy(out, samples, sectorBytes);
    return SectorRead::Read;
}

// One sector as the drive gives it, tried a few times; silence when it never reads.
SectorRead ParanoiaReader::readDirect(std::uint32_t sector, std::byte* out) {
    for (int tries = 0; tries < directTries; ++tries)
        if (cdio_read_audio_sector(cdio_, out, static_cast<lsn_t>(sector)) == DRIVER_OP_SUCCESS)
            return SectorRead::Read;
    std::memset(out, 0, sectorBytes);
    return SectorRead::Unreadable;
}

// The byte order is set before paranoia opens the drive: left unknown, it is guessed from the
// samples (reading several sectors, and guessing wrong on quiet audio). Drives deliver
// little-endian samples; the few drives known to differ are set by libcdio while it opens them.
bool ParanoiaReader::start() {
    if (started_)
        return paranoia_ != nullptr;
    started_ = true;
    audio_ = cdio_cddap_identify_cdio(cdio_, CDDA_MESSAGE_FORGETIT, nullptr);
    if (audio_ == nullptr)
        return false;
    audio_->bigendianp = 0;
    if (cdio_cddap_open(audio_) != 0)
        return false;
    paranoia_ = cdio_paranoia_init(audio_);
    if (paranoia_ != nullptr)
        cdio_paranoia_modeset(paranoia_, paranoiaMode);
    return paranoia_ != nullptr;
}

// Paranoia reads only inside an audio track as it sees the disc, and sent past that it reads for
// ever: every sector is checked against its view first.
bool ParanoiaReader::reads(std::uint32_t sector) const {
    const auto lsn = static_cast<lsn_t>(sector);
    const track_t track = cdio_cddap_sector_gettrack(audio_, lsn);
    if (track == CDIO_INVALID_TRACK || track == 0 || cdio_cddap_track_audiop(audio_, track) != 1)
        return false;
    return lsn >= cdio_cddap_track_firstsector(audio_, track) &&
           lsn <= cdio_cddap_track_lastsector(audio_, track);
}

bool ParanoiaReader::moveTo(std::uint32_t sector) {
    return next_ == sector || cdio_paranoia_seek(paranoia_, static_cast<int32_t>(sector), SEEK_SET) != -1;
}

} // namespace mci

namespace {
const mci::CheckedReaderFactory factory = [](_CdIo* cdio) -> std::unique_ptr<mci::CheckedReader> {
    return std::make_unique<mci::ParanoiaReader>(cdio);
};
} // namespace

// The module's checked readers, which DiscReader finds through the descriptor.
MCI_MODULE(cdparanoia, "reader", factory);
