// A disc image acting as a drive with a tray (see VirtualTray.h): a .cue sheet with the files it
// names (see CueSheet.h; read again whenever the sheet changes), or a cdrdao .toc (libcdio resolves
// the FILE paths in it from the current folder: give them whole). The disc is in while the sheet
// exists and the tray is closed; a file the sheet names that is missing makes the disc unreadable,
// with the error saying so. Touching the sheet or any file it names closes the tray. Nothing here
// writes, moves or deletes the image.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "mci/cdaudio/Drive.h"

namespace mci {

class ImageDrive : public Drive {
  public:
    ImageDrive(std::string sheet, DiscFormat format);

    DriveState state() const override;
    MCIERROR eject() override;
    MCIERROR closeTray() override;

  private:
    ImageSignature signatureNow() const;
    std::vector<std::string> filesOf(const FileSignature& sheet) const;

    // What the cue sheet named when it had this signature; several threads ask the drive.
    mutable std::mutex mutex_;
    mutable FileSignature sheetRead_;
    mutable std::vector<std::string> files_;
};

} // namespace mci
