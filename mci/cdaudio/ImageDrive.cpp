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

ImageDrive::ImageDrive(std::string sheet, DiscFormat format)
    : Drive(std::move(sheet), format), dataPath_(format == DiscFormat::CueSheet ? binPathFor(path()) : "") {}

DriveState ImageDrive::state() const {
    const ImageSignature now = signatureNow();
    if (virtualTrayOpen(path(), now))
        return {DiscPresence::TrayOpen, now};
    const bool filesThere = now.sheet.exists && (dataPath_.empty() || now.data.exists);
    return {filesThere ? DiscPresence::DiscIn : DiscPresence::NoDisc, now};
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
    return {signatureOf(path()), dataPath_.empty() ? FileSignature{} : signatureOf(dataPath_)};
}

} // namespace mci
