#include "mci/cdaudio/RealDrive.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace mci {

// The drive's descriptor, opened without waiting for a disc, kept by the poller's thread from one
// look to the next: a look is one ioctl, not an open, an ioctl and a close. The tray moves through
// the same descriptor, since a drive ejects only for its one user. A descriptor the drive no longer
// answers on (unplugged, replaced) is let go and the device opened again at the next look.
class HeldDrive {
  public:
    explicit HeldDrive(std::string path) : path_(std::move(path)) {}
    ~HeldDrive() { release(); }
    HeldDrive(const HeldDrive&) = delete;
    HeldDrive& operator=(const HeldDrive&) = delete;

    // ioctl on the drive, opening it first if needed; -1 with errno when it cannot be asked.
    int ask(unsigned long request, long argument) {
        if (fd_ < 0)
            fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            return -1;
        const int answer = ioctl(fd_, request, argument);
        if (answer < 0 && (errno == ENODEV || errno == EBADF || errno == ENXIO))
            release();
        return answer;
    }

  private:
    void release() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

    std::string path_;
    int fd_ = -1;
};

namespace {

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

DriveState stateOf(HeldDrive& drive) {
    const int status = drive.ask(CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (status < 0)
        return {errno == ENOENT || errno == ENODEV || errno == ENXIO ? DiscPresence::NoDisc
                                                                     : DiscPresence::DiscIn,
                {}};
    return {presenceFor(status), {}};
}

MCIERROR moveTray(HeldDrive& drive, unsigned long request) {
    return drive.ask(request, 0) == 0          ? 0
           : errno == EACCES || errno == EPERM ? MCIERR_CD_NO_ACCESS
                                               : MCIERR_HARDWARE;
}

} // namespace

// Only CD drives answer the question of what they can do.
MCIERROR RealDrive::check() const {
    const int fd = open(path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return MCIERR_CD_NO_ACCESS;
    const bool drive = ioctl(fd, CDROM_GET_CAPABILITY, 0) >= 0;
    close(fd);
    return drive ? 0 : MCIERR_CD_NOT_A_DRIVE;
}

// The held descriptor belongs to the poller's functions, which run on its thread (and once, at the
// start, on the caller's, before that thread exists).
RealDrive::RealDrive(std::string path)
    : Drive(std::move(path), DiscFormat::RealDrive), held_(std::make_shared<HeldDrive>(this->path())),
      poller_(DrivePoller::start([held = held_] { return stateOf(*held); }, pollPeriod)) {}

RealDrive::~RealDrive() {
    poller_->stop();
}

DriveState RealDrive::state() const {
    return poller_->last();
}

MCIERROR RealDrive::eject() {
    poller_->moveTray([held = held_] { return moveTray(*held, CDROMEJECT); }, DiscPresence::TrayOpen);
    return 0;
}

MCIERROR RealDrive::closeTray() {
    poller_->moveTray([held = held_] { return moveTray(*held, CDROMCLOSETRAY); }, DiscPresence::NoDisc);
    return 0;
}

} // namespace mci
