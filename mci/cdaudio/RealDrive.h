// A real CD drive, a block device such as /dev/sr0. Its tray and disc are asked of the drive
// itself through a descriptor opened without blocking (a blocking open may close the tray and
// wait for the disc) and kept between looks, on a poller's thread: a request reads the state last
// seen and never waits on the medium, and the tray moves on that thread too.
#pragma once

#include <memory>

#include "mci/cdaudio/DrivePoller.h"

namespace mci {

class HeldDrive;

class RealDrive : public Drive {
  public:
    // Reads the drive's state once, then watches it on the poller's thread.
    explicit RealDrive(std::string path);
    ~RealDrive() override;

    // 0, MCIERR_CD_NO_ACCESS when the device cannot be opened (no permission), or
    // MCIERR_CD_NOT_A_DRIVE when it is not a CD drive (a disk, a loop device).
    MCIERROR check() const;

    DriveState state() const override;
    // The tray moves on the poller's thread: the request returns at once. The disc must not be
    // open for reading: the drive ejects only for its one user.
    MCIERROR eject() override;
    MCIERROR closeTray() override;

  private:
    // The poller's thread may outlive the drive: what it runs holds copies, never the drive.
    std::shared_ptr<HeldDrive> held_;
    std::shared_ptr<DrivePoller> poller_;
};

} // namespace mci
