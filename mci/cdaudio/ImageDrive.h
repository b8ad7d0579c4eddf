// A disc image acting as a drive with a tray (see VirtualTray.h): a .cue sheet with the files it
// names (see CueSheet.h; read again whenever the sheet changes), or a cdrdao .toc (libcdio resolves
// the FILE paths in it from the current folder: give them whole). The disc is in while the sheet
// exists and the tray is closed; a file the sheet names that is missing makes the disc unreadable,
// with the error saying so. Touching the sheet or any file it names closes the tray. Nothing here
// writes, moves or deletes the image.
//
// The image is looked at (stat() of the sheet and its files) only when the folders holding them
// have changed since the last look (FolderWatch.h), so a device and its worker may ask the drive as
// often as they like.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mci/cdaudio/Drive.h"
#include "mci/cdaudio/FolderWatch.h"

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

    // Several threads ask the drive: the lock guards what follows.
    mutable std::mutex mutex_;
    // What the cue sheet named when it had this signature.
    mutable FileSignature sheetRead_;
    mutable std::vector<std::string> files_;
    // The image as last looked at, and the watch of its folders that says when to look again.
    mutable std::optional<ImageSignature> seen_;
    mutable FolderWatch watch_;
};

} // namespace mci
