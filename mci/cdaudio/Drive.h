// A CD drive as the CD device sees it: a real drive, or a disc image acting as one (a virtual
// drive). It tells whether its tray is open and a disc is in without waiting on the medium, opens
// and closes its tray, and names what libcdio reads the disc from.
#pragma once

#include <string>

#include "mci/cdaudio/FileSignature.h"
#include "mci/mci.h"

namespace mci {

enum class DiscPresence { TrayOpen, NoDisc, DiscIn };

// How libcdio reads the disc: from a real drive, a BIN/CUE image or a cdrdao TOC image.
enum class DiscFormat { RealDrive, CueSheet, CdrdaoToc };

struct DriveState {
    DiscPresence presence = DiscPresence::NoDisc;
    // A virtual drive's image as it is now: a disc read from it stays valid while this is the same.
    ImageSignature image;
    bool operator==(const DriveState&) const = default;
};

class Drive {
  public:
    Drive(std::string path, DiscFormat format) : path_(std::move(path)), format_(format) {}
    virtual ~Drive() = default;

    const std::string& path() const { return path_; }
    DiscFormat format() const { return format_; }

    // Asked by the device and, while playing, by its worker thread.
    virtual DriveState state() const = 0;
    virtual MCIERROR eject() = 0;
    virtual MCIERROR closeTray() = 0;

  private:
    std::string path_;
    DiscFormat format_;
};

} // namespace mci
