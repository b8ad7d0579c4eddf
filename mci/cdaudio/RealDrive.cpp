#include "mci/cdaudio/RealDrive.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>

namespace mci {

namespace {

// A descriptor of the drive that does not wait for a disc, closed with the object.
class DriveHandle {
  public:
    explicit DriveHandle(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
    ~DriveHandle() {
        if (fd_ >= 0)
            close(fd_);
    }
    DriveHandle(const DriveHandle&) = delete;
    DriveHandle& operator=(const DriveHandle&) = delete;
    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }

  private:
    int fd_;
};

DiscPresence presenceFor(int driveStatus) {
    switch (driveStatus) {
    case CDS_TRAY_OPEN:
        return DiscPresence::TrayOpen;
    case CDS_NO_DISC:
    case CDS_DRIVE_NOT_READY:
        return DiscPresence::NoDisc;
    default:
        // CDS_DISC_OK, or a drive that cannot tell (CDS_NO_INFO): reading the disc will show.
        return DiscPresence::DiscIn;
    }
}

} // namespace

// Only CD drives answer the question of what they can do.
MCIERROR RealDrive::check() const {
    const DriveHandle drive(path());
    if (!drive.opened())
        return MCIERR_CD_NO_ACCESS;
    return ioctl(drive.fd(), CDROM_GET_CAPABILITY, 0) < 0 ? MCIERR_CD_NOT_A_DRIVE : 0;
}

DriveState RealDrive::state() const {
    const DriveHandle drive(path());
    if (!drive.opened())
        return {DiscPresence::NoDisc, {}};
    const int status = ioctl(drive.fd(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    return {status < 0 ? DiscPresence::DiscIn : presenceFor(status), {}};
}

MCIERROR RealDrive::eject() {
    return moveTray(CDROMEJECT);
}

MCIERROR RealDrive::closeTray() {
    return moveTray(CDROMCLOSETRAY);
}

MCIERROR RealDrive::moveTray(unsigned long request) const {
    const DriveHandle drive(path());
    if (!drive.opened())
        return MCIERR_CD_NO_ACCESS;
    return ioctl(drive.fd(), request, 0) == 0 ? 0 : MCIERR_HARDWARE;
}

} // namespace mci
