// Which drive a CD audio device plays: the element it was opened on when one is given, else the
// drive named in MCI_CDAUDIO_DEVICE, else the system's default drive. A block device is a real
// drive; a .cue or .toc path is a disc image acting as a drive, whether or not its files exist yet.
#pragma once

#include <memory>
#include <string>

#include "mci/cdaudio/Drive.h"

namespace mci {

// MCIERR_CD_NO_DRIVE when nothing names a drive and the system has none, MCIERR_CD_NOT_A_DRIVE
// for a name that is neither a CD drive nor a disc image, MCIERR_CD_NO_ACCESS for a drive that
// cannot be opened.
MCIERROR chooseDrive(const char* element, std::unique_ptr<Drive>& drive);

// The path of an image as one name, so that one image named two ways is one drive with one tray:
// made absolute from folder (when relative), without "." and ".." parts or repeated slashes.
// Symbolic links are left as they are, as the image need not exist yet.
std::string imageDrivePath(const std::string& path, const std::string& folder);

} // namespace mci
