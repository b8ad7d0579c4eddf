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

// Paranoia's callback has no argument of ours, so the reading thread notes its skips here.
thread_local bool paranoiaSkipped = false;

void noteSkip(long, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_SKIP)
        paranoiaSkipped = true;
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
    if (!reads(sector) || !moveTo(sector))
        return SectorRead::Unreadable;
    paranoiaSkipped = false;
    const int16_t* samples = cdio_paranoia_read_limited(paranoia_, &noteSkip, retriesPerSector);
    next_ = samples ? std::optional(sector + 1) : std::nullopt;
    if (samples == nullptr)
        return SectorRead::Failed;
    if (paranoiaSkipped)
        return SectorRead::Unreadable;
    std::memcpy(out, samples, sectorBytes);
    return SectorRead::Read;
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
