// A disc image acting as a drive with a tray (see VirtualTray.h): a .cue sheet with its .bin (the
// BIN/CUE reader takes the .bin of the cue's own name, whatever the sheet's FILE line says), or a
// cdrdao .toc (libcdio resolves the FILE paths in it from the current folder: give them whole).
// The disc is in while the image's files exist and the tray is closed. Nothing here writes,
// moves or deletes the image.
#pragma once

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

    std::string dataPath_; // the .bin of a cue sheet; empty for a TOC
};

// The .bin the BIN/CUE reader opens for a cue sheet: the sheet's name with "cue" turned into
// "bin" in the same case.
std::string binPathFor(const std::string& cueSheet);

} // namespace mci
