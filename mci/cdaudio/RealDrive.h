// A real CD drive, a block device such as /dev/sr0. Its tray and disc are asked of the drive
// itself through a descriptor opened without blocking (a blocking open may close the tray and
// wait for the disc), so that asking never waits on the medium.
#pragma once

#include "mci/cdaudio/Drive.h"

namespace mci {

class RealDrive : public Drive {
  public:
    explicit RealDrive(std::string path) : Drive(std::move(path), DiscFormat::RealDrive) {}

    // 0, MCIERR_CD_NO_ACCESS when the device cannot be opened (no permission), or
    // MCIERR_CD_NOT_A_DRIVE when it is not a CD drive (a disk, a loop device).
    MCIERROR check() const;

    DriveState state() const override;
    // The disc must not be open for reading: the drive ejects only for its one user.
    MCIERROR eject() override;
    MCIERROR closeTray() override;

  private:
    MCIERROR moveTray(unsigned long request) const;
};

} // namespace mci
