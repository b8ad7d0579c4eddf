#include "mci/cdaudio/ImageDrive.h"

#include "mci/cdaudio/CueSheet.h"
#include "mci/cdaudio/VirtualTray.h"

namespace mci {

ImageDrive::ImageDrive(std::string sheet, DiscFormat format) : Drive(std::move(sheet), format) {}

DriveState ImageDrive::state() const {
    const ImageSignature now = signatureNow();
    if (virtualTrayOpen(path(), now))
        return {DiscPresence::TrayOpen, now};
    return {now.sheet.exists ? DiscPresence::DiscIn : DiscPresence::NoDisc, now};
}

std::vector<std::string> ImageDrive::filesOf(const FileSignature& sheet) const {
    if (format() != DiscFormat::CueSheet || !sheet.exists)
        return {};
    std::lock_guard lock(mutex_);
    if (!(sheet == sheetRead_)) {
        files_ = cueFilesOf(path());
        sheetRead_ = sheet;
    }
    return files_;
}

MCIERROR ImageDrive::eject() {
    openVirtualTray(path(), signatureNow());
    return 0;
}

MCIERROR ImageDrive::closeTray() {
    closeVirtualTray(path());
    return 0;
}

ImageSignature ImageDrive::signatureNow() const {
    ImageSignature now{signatureOf(path()), {}};
    for (const std::string& file : filesOf(now.sheet))
        now.files.push_back(signatureOf(file));
    return now;
}

} // namespace mci
