// Keeps a drive's state, read on a thread of its own four times a second, and moves its tray
// there: a real drive asked while it spins a disc up, or waiting on its tray motor, can take
// seconds, and no request may wait for either. Requests read the state last seen.
//
// The thread holds the poller and ends at its next turn after stop(), whatever the drive was
// doing; stopping never waits for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "mci/cdaudio/Drive.h"

namespace mci {

class DrivePoller {
  public:
    using ReadState = std::function<DriveState()>;
    using MoveTray = std::function<MCIERROR()>;

    // Reads the state once on the calling thread (a device opening may wait for its drive), then
    // every period on the poller's own.
    static std::shared_ptr<DrivePoller> start(ReadState read, std::chrono::milliseconds period);
    DrivePoller(ReadState read, std::chrono::milliseconds period);

    DriveState last() const;
    // Moves the tray on the poller's thread; until the drive has been read after the move, the
    // state reads as `expected` (an ejected disc is gone at once, as the user sees it).
    void moveTray(MoveTray move, DiscPresence expected);
    void stop();

  private:
    void run();

    ReadState read_;
    std::chrono::milliseconds period_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    DriveState last_;
    MoveTray move_;
    bool stopped_ = false;
};

} // namespace mci
