// The trays of the virtual drives (disc images), by the image's path, for the life of the process.
// A tray belongs to the drive, not to one open device: a device closed and opened again finds the
// tray as it was left. Ejecting opens the tray and remembers the image's signature; the tray closes
// again when a person changes the image (touches, rewrites or replaces it), as a real drive's tray
// closes when it is pushed in, or when a device closes the door. The image itself is never touched.
#pragma once

#include <string>

#include "mci/cdaudio/FileSignature.h"

namespace mci {

void openVirtualTray(const std::string& drive, const ImageSignature& now);
void closeVirtualTray(const std::string& drive);
// Whether the tray is open; closes it first when the image differs from the one seen at eject.
bool virtualTrayOpen(const std::string& drive, const ImageSignature& now);

} // namespace mci
