#include "mci/cdaudio/DiscReader.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "mci/Modules.h"
#include "mci/cdaudio/DiscToc.h"
#include "mci/cdaudio/ImageDrive.h"

namespace mci {

namespace {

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

namespace {

// libcdio's BIN/CUE reader opens the .bin of the sheet's own name, whatever its FILE line says.
// For a sheet that names another file, it is given a private folder where a link of the sheet
// and a link of that file carry matching names. The folder goes with the reader.
std::string sheetForLibcdio(const Drive& drive, std::string& privateFolder) {
    const std::string data = drive.dataFile();
    if (drive.format() != DiscFormat::CueSheet || data.empty() || data == binPathFor(drive.path()))
        return drive.path();
    char pattern[] = "/tmp/mci-cue-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return drive.path();
    privateFolder = pattern;
    std::error_code ignored;
    const std::filesystem::path folder = privateFolder;
    std::filesystem::create_symlink(std::filesystem::absolute(drive.path(), ignored), folder / "disc.cue",
                                    ignored);
    std::filesystem::create_symlink(std::filesystem::absolute(data, ignored), folder / "disc.bin", ignored);
    return (folder / "disc.cue").string();
}

void removeFolder(const std::string& folder) {
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

} // namespace

MCIERROR DiscReader::open(const Drive& drive, std::unique_ptr<DiscReader>& reader) {
    quietLibcdio();
    if (!drive.playableSheet())
        return MCIERR_CD_UNREADABLE;
    std::string privateFolder;
    const std::string sheet = sheetForLibcdio(drive, privateFolder);
    CdIo_t* cdio = cdio_open(sheet.c_str(), driverFor(drive.format()));
    std::optional<TableOfContents> toc = cdio ? readDiscToc(cdio) : std::nullopt;
    if (!toc) {
        if (cdio != nullptr)
            cdio_destroy(cdio);
        removeFolder(privateFolder);
        return MCIERR_CD_UNREADABLE;
    }
    reader.reset(new DiscReader(cdio, std::move(*toc), drive.format() == DiscFormat::RealDrive));
    reader->privateFolder_ = privateFolder;
    return 0;
}

DiscReader::~DiscReader() {
    checkedReader_.reset();
    cdio_destroy(cdio_);
    removeFolder(privateFolder_);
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
