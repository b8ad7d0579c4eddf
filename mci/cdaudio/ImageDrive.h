// A disc image acting as a drive with a tray (see VirtualTray.h): a .cue sheet with the .bin its
// FILE line names (see CueSheet.h; read again whenever the sheet changes), or a cdrdao .toc
// (libcdio resolves the FILE paths in it from the current folder: give them whole).
// The disc is in while the image's files exist and the tray is closed. Nothing here writes,
// moves or deletes the image.
#pragma once

#include <mutex>

#include "mci/cdaudio/CueSheet.h"
#include "mci/cdaudio/Drive.h"

namespace mci {

class ImageDrive : public Drive {
  public:
    ImageDrive(std::string sheet, DiscFormat format);

    DriveState state() const override;
    MCIERROR eject() override;
    MCIERROR closeTray() override;
    std::string dataFile() const override;
    bool playableSheet() const override;

  private:
    ImageSignature signatureNow() const;
    CueData dataOf(const FileSignature& sheet) const;

    // What the cue sheet named when it had this signature; several threads ask the drive.
    mutable std::mutex mutex_;
    mutable FileSignature sheetRead_;
    mutable CueData data_;
};

// The .bin the BIN/CUE reader opens for a cue sheet: the sheet's name with "cue" turned into
// "bin" in the same case.
std::string binPathFor(const std::string& cueSheet);

} // namespace mci
