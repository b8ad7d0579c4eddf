/*
 * Turns a device name into a Drive object. driveName settles the name, then chooseDrive sorts it
 * by what it is: a block device must pass RealDrive's check, while an image is recognised by its
 * extension alone and gets a normalised path. The caller's drive is assigned only on success.
 */
#include "mci/cdaudio/DriveChoice.h"

#include <cdio/cdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mci/cdaudio/ImageDrive.h"
#include "mci/cdaudio/RealDrive.h"

namespace mci {

namespace {

constexpr const char* driveVariable = "MCI_CDAUDIO_DEVICE";

// Only the system's own drives are asked for: libcdio's image drivers would look for images in
// the current folder.
std::string defaultDrive() {
    driver_id_t driver = DRIVER_LINUX;
    char* found = cdio_get_default_device_driver(&driver);
    const std::string path = found ? found : "";
    // Released only after the copy into path; free accepts the null of a system without a drive.
    std::free(found);
    return path;
}

std::string driveName(const char* element) {
    if (element != nullptr && *element != '\0')
        return element;
    const char* named = std::getenv(driveVariable);
    // A variable set to an empty string counts as unset.
    return named != nullptr && *named != '\0' ? named : defaultDrive();
}

bool endsWith(const std::string& path, const char* extension) {
    const std::size_t length = std::strlen(extension);
    // The strict comparison refuses a name that is nothing but the extension, such as ".cue"; case
    // is ignored.
    return path.size() > length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

bool isBlockDevice(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISBLK(info.st_mode);
}

std::string currentFolder() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the buffer was too small, so it doubles and retries; any other failure
        // falls back to the root.
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::string imageDrivePath(const std::string& path, const std::string& folder) {
    const std::string whole = path.starts_with('/') ? path : folder + "/" + path;
    std::vector<std::string> parts;
    // Splits at slashes, taking the end of the string as a last one. From folder "/home/a",
    // "../b//x.cue" leaves the parts home, b and x.cue, giving "/home/b/x.cue".
    for (std::size_t start = 0; start <= whole.size();) {
        const std::size_t slash = std::min(whole.find('/', start), whole.size());
        const std::string part = whole.substr(start, slash - start);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string normal;
    for (const std::string& part : parts)
        normal += "/" + part;
    return normal.empty() ? "/" : normal;
}

MCIERROR chooseDrive(const char* element, std::unique_ptr<Drive>& drive) {
    const std::string path = driveName(element);
    if (path.empty())
        return MCIERR_CD_NO_DRIVE;
    // Tested before the extension, so a block device counts as a real drive whatever its name ends
    // in.
    if (isBlockDevice(path)) {
        auto real = std::make_unique<RealDrive>(path);
        if (MCIERROR error = real->check())
            return error;
        drive = std::move(real);
        return 0;
    }
    if (endsWith(path, ".cue") || endsWith(path, ".toc")) {
        const DiscFormat format = endsWith(path, ".cue") ? DiscFormat::CueSheet : DiscFormat::CdrdaoToc;
        drive = std::make_unique<ImageDrive>(imageDrivePath(path, currentFolder()), format);
        return 0;
    }
    return MCIERR_CD_NOT_A_DRIVE;
}

} // namespace mci
