#include "mci/cdaudio/DiscReader.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "mci/Modules.h"
#include "mci/cdaudio/CueSheet.h"
#include "mci/cdaudio/DiscToc.h"

namespace mci {

namespace {

// libcdio writes its warnings to stderr unless told otherwise; its failures reach the caller
// as error codes anyway. The handler is libcdio's one setting for the whole process.
void quietLibcdio() {
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler([](cdio_log_level_t, const char*) {}); });
}

} // namespace

// A cue sheet is read by this layer itself, over whatever files it names; a cdrdao TOC sheet and a
// real drive through libcdio.
MCIERROR DiscReader::open(const Drive& drive, std::unique_ptr<DiscReader>& reader, std::string& reason) {
    reason.clear();
    if (drive.format() == DiscFormat::CueSheet)
        return openCueSheet(drive.path(), reader, reason);
    quietLibcdio();
    CdIo_t* cdio = cdio_open(drive.path().c_str(),
                             drive.format() == DiscFormat::CdrdaoToc ? DRIVER_CDRDAO : DRIVER_LINUX);
    std::optional<TableOfContents> toc = cdio ? readDiscToc(cdio) : std::nullopt;
    if (!toc) {
        if (cdio != nullptr)
            cdio_destroy(cdio);
        if (drive.format() == DiscFormat::CdrdaoToc)
            reason = drive.path() + ": cannot be read as a cdrdao TOC sheet over the files it names";
        return MCIERR_CD_UNREADABLE;
    }
    reader.reset(new DiscReader(std::move(*toc)));
    reader->text_ = readDiscText(cdio, reader->toc_);
    reader->cdio_ = cdio;
    reader->checked_ = drive.format() == DiscFormat::RealDrive;
    return 0;
}

MCIERROR DiscReader::openCueSheet(const std::string& path, std::unique_ptr<DiscReader>& reader,
                                  std::string& reason) {
    CueSheet sheet;
    std::string why;
    MCIERROR error = readCueSheet(path, sheet, &why);
    std::unique_ptr<CueImage> image;
    if (error == 0)
        error = CueImage::open(sheet, image, &why);
    if (error != 0) {
        reason = path + ": " + why;
        return error;
    }
    reader.reset(new DiscReader(image->toc()));
    reader->text_ = image->text();
    reader->image_ = std::move(image);
    return 0;
}

DiscReader::~DiscReader() {
    checkedReader_.reset();
    if (cdio_ != nullptr)
        cdio_destroy(cdio_);
}

// A real drive's sectors go through paranoia. An image holds its samples exactly, with no jitter or
// scratch to check for, so its sectors are read as they are: a fraction of the cost. The caller
// asks only for sectors of the audio tracks, so no read goes past the lead-out.
SectorRead DiscReader::read(std::uint32_t sector, std::byte* out) {
    if (image_)
        return image_->read(sector, out);
    return checked_ ? readChecked(sector, out) : readAsIs(sector, out);
}

std::uint32_t DiscReader::read(std::uint32_t first, std::uint32_t count, std::byte* out) {
    if (image_)
        return image_->read(first, count, out);
    for (std::uint32_t i = 0; i < count; ++i)
        if (read(first + i, out + std::size_t{i} * sectorBytes) == SectorRead::Failed)
            return i;
    return count;
}

SectorRead DiscReader::readAsIs(std::uint32_t sector, std::byte* out) {
    if (cdio_read_audio_sector(cdio_, out, static_cast<lsn_t>(sector)) == DRIVER_OP_SUCCESS)
        return SectorRead::Read;
    std::memset(out, 0, sectorBytes);
    return SectorRead::Failed;
}

// A module that cannot be loaded reads as a drive that no longer reads: the run ends, and the
// error says so.
SectorRead DiscReader::readChecked(std::uint32_t sector, std::byte* out) {
    if (!checkedReader_) {
        if (const auto create = moduleConstant<CheckedReaderFactory>("cdparanoia", "reader"))
            checkedReader_ = create(cdio_);
    }
    if (!checkedReader_) {
        std::memset(out, 0, sectorBytes);
        return SectorRead::Failed;
    }
    return checkedReader_->read(sector, out);
}

} // namespace mci
