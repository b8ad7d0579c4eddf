#include "mci/cdaudio/ImageDrive.h"

#include <filesystem>
#include <set>

#include "mci/cdaudio/CueSheet.h"
#include "mci/cdaudio/VirtualTray.h"

namespace mci {

namespace {

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

} // namespace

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

// The folders are watched before the files are looked at, so that no change made meanwhile goes
// unseen; a look that finds the image in other folders than those watched is not kept, and the
// next look watches those.
ImageSignature ImageDrive::signatureNow() const {
    std::lock_guard lock(mutex_);
    if (!watch_.changed() && seen_)
        return *seen_;
    std::set<std::string> folders{folderOf(path())};
    for (const std::string& file : files_)
        folders.insert(folderOf(file));
    const bool watched = watch_.watch(folders);
    watch_.changed(); // what the look below sees anyway
    ImageSignature now{signatureOf(path()), {}};
    const std::vector<std::string> files = filesOf(now.sheet);
    bool sameFolders = true;
    for (const std::string& file : files) {
        now.files.push_back(signatureOf(file));
        sameFolders = sameFolders && folders.count(folderOf(file)) != 0;
    }
    if (watched && sameFolders)
        seen_ = now;
    else
        seen_.reset();
    return now;
}

} // namespace mci
