#include "mci/cdaudio/DiscReader.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <cstring>
#include <mutex>

#include "mci/cdaudio/DiscToc.h"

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

// libcdio writes its warnings to stderr unless told otherwise; its failures reach the caller
// as error codes anyway. The handler is libcdio's one setting for the whole process.
void quietLibcdio() {
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler([](cdio_log_level_t, const char*) {}); });
}

driver_id_t driverFor(DiscFormat format) {
    switch (format) {
    case DiscFormat::CueSheet:
        return DRIVER_BINCUE;
    case DiscFormat::CdrdaoToc:
        return DRIVER_CDRDAO;
    case DiscFormat::RealDrive:
        break;
    }
    return DRIVER_LINUX;
}

} // namespace

MCIERROR DiscReader::open(const Drive& drive, std::unique_ptr<DiscReader>& reader) {
    quietLibcdio();
    CdIo_t* cdio = cdio_open(drive.path().c_str(), driverFor(drive.format()));
    if (cdio == nullptr)
        return MCIERR_CD_UNREADABLE;
    std::optional<TableOfContents> toc = readDiscToc(cdio);
    if (!toc) {
        cdio_destroy(cdio);
        return MCIERR_CD_UNREADABLE;
    }
    reader.reset(new DiscReader(cdio, std::move(*toc), drive.format() == DiscFormat::RealDrive));
    return 0;
}

DiscReader::~DiscReader() {
    if (paranoia_ != nullptr)
        cdio_paranoia_free(paranoia_);
    if (audio_ != nullptr)
        cdio_cddap_close(audio_);
    else
        cdio_destroy(cdio_);
}

// A real drive's sectors go through paranoia. An image holds its samples exactly, with no jitter or
// scratch to check for, so its sectors are read as they are: a fraction of the cost. The caller
// asks only for sectors of the audio tracks, so no read goes past the lead-out.
SectorRead DiscReader::read(std::uint32_t sector, std::byte* out) {
    return checked_ ? readChecked(sector, out) : readAsIs(sector, out);
}

SectorRead DiscReader::readAsIs(std::uint32_t sector, std::byte* out) {
    if (cdio_read_audio_sector(cdio_, out, static_cast<lsn_t>(sector)) == DRIVER_OP_SUCCESS)
        return SectorRead::Read;
    std::memset(out, 0, sectorBytes);
    return SectorRead::Failed;
}

SectorRead DiscReader::readChecked(std::uint32_t sector, std::byte* out) {
    if (paranoia_ == nullptr && !startParanoia())
        return SectorRead::Failed;
    std::memset(out, 0, sectorBytes);
    if (!paranoiaReads(sector) || !moveParanoiaTo(sector))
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
// samples (reading several sectors, and guessing wrong on quiet audio). Drives and images deliver
// little-endian samples; the few drives known to differ are set by libcdio while it opens them.
bool DiscReader::startParanoia() {
    if (paranoiaStarted_)
        return paranoia_ != nullptr;
    paranoiaStarted_ = true;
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
bool DiscReader::paranoiaReads(std::uint32_t sector) const {
    const auto lsn = static_cast<lsn_t>(sector);
    const track_t track = cdio_cddap_sector_gettrack(audio_, lsn);
    if (track == CDIO_INVALID_TRACK || track == 0 || cdio_cddap_track_audiop(audio_, track) != 1)
        return false;
    return lsn >= cdio_cddap_track_firstsector(audio_, track) &&
           lsn <= cdio_cddap_track_lastsector(audio_, track);
}

bool DiscReader::moveParanoiaTo(std::uint32_t sector) {
    return next_ == sector || cdio_paranoia_seek(paranoia_, static_cast<int32_t>(sector), SEEK_SET) != -1;
}

} // namespace mci
