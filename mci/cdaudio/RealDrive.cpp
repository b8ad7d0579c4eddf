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

// A drive spinning a disc up says it is not ready (the disc is in; reading it waits until it has
// spun up); CDS_DISC_OK, or a drive that cannot tell (CDS_NO_INFO): reading the disc will show.
DiscPresence presenceFor(int driveStatus) {
    switch (driveStatus) {
    case CDS_TRAY_OPEN:
        return DiscPresence::TrayOpen;
    case CDS_NO_DISC:
        return DiscPresence::NoDisc;
    default:
        return DiscPresence::DiscIn;
    }
}

// How often the drive is asked whether its tray is open and a disc is in.
constexpr std::chrono::milliseconds pollPeriod{250};

DriveState stateOf(const std::string& device) {
    const DriveHandle drive(device);
    if (!drive.opened())
        return {DiscPresence::NoDisc, {}};
    const int status = ioctl(drive.fd(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    return {status < 0 ? DiscPresence::DiscIn : presenceFor(status), {}};
}

MCIERROR moveTray(const std::string& device, unsigned long request) {
    const DriveHandle drive(device);
    if (!drive.opened())
        return MCIERR_CD_NO_ACCESS;
    return ioctl(drive.fd(), request, 0) == 0 ? 0 : MCIERR_HARDWARE;
}

} // namespace

// Only CD drives answer the question of what they can do.
MCIERROR RealDrive::check() const {
    const DriveHandle drive(path());
    if (!drive.opened())
        return MCIERR_CD_NO_ACCESS;
    return ioctl(drive.fd(), CDROM_GET_CAPABILITY, 0) < 0 ? MCIERR_CD_NOT_A_DRIVE : 0;
}

RealDrive::RealDrive(std::string path)
    : Drive(std::move(path), DiscFormat::RealDrive),
      poller_(DrivePoller::start([device = this->path()] { return stateOf(device); }, pollPeriod)) {}

RealDrive::~RealDrive() {
    poller_->stop();
}

DriveState RealDrive::state() const {
    return poller_->last();
}

MCIERROR RealDrive::eject() {
    poller_->moveTray([device = path()] { return moveTray(device, CDROMEJECT); }, DiscPresence::TrayOpen);
    return 0;
}

MCIERROR RealDrive::closeTray() {
    poller_->moveTray([device = path()] { return moveTray(device, CDROMCLOSETRAY); }, DiscPresence::NoDisc);
    return 0;
}

} // namespace mci
