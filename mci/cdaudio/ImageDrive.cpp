#include "mci/cdaudio/ImageDrive.h"

#include <cctype>

#include "mci/cdaudio/VirtualTray.h"

namespace mci {

std::string binPathFor(const std::string& cueSheet) {
    const std::string cue = "cue", bin = "bin";
    std::string path = cueSheet;
    for (std::size_t i = 0; i < cue.size() && i < path.size(); ++i) {
        char& c = path[path.size() - cue.size() + i];
        c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(bin[i])) : bin[i];
    }
    return path;
}

ImageDrive::ImageDrive(std::string sheet, DiscFormat format) : Drive(std::move(sheet), format) {}

DriveState ImageDrive::state() const {
    const ImageSignature now = signatureNow();
    if (virtualTrayOpen(path(), now))
        return {DiscPresence::TrayOpen, now};
    const bool filesThere = now.sheet.exists && (format() != DiscFormat::CueSheet || now.data.exists);
    return {filesThere ? DiscPresence::DiscIn : DiscPresence::NoDisc, now};
}

std::string ImageDrive::dataFile() const {
    return dataOf(signatureOf(path())).path;
}

bool ImageDrive::playableSheet() const {
    return format() != DiscFormat::CueSheet || dataOf(signatureOf(path())).binary;
}

CueData ImageDrive::dataOf(const FileSignature& sheet) const {
    if (format() != DiscFormat::CueSheet || !sheet.exists)
        return {};
    std::lock_guard lock(mutex_);
    if (!(sheet == sheetRead_)) {
        data_ = cueDataOf(path());
        sheetRead_ = sheet;
    }
    return data_;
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
    const FileSignature sheet = signatureOf(path());
    const std::string data = dataOf(sheet).path;
    return {sheet, data.empty() ? FileSignature{} : signatureOf(data)};
}

} // namespace mci
