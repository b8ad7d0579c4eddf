#include "mci/cdaudio/DrivePoller.h"

#include <thread>

#include "mci/pipeline/ThreadName.h"

namespace mci {

std::shared_ptr<DrivePoller> DrivePoller::start(ReadState read, std::chrono::milliseconds period) {
    auto poller = std::make_shared<DrivePoller>(std::move(read), period);
    std::thread([poller] {
        nameThisThread("mci-drive");
        poller->run();
    }).detach();
    return poller;
}

DrivePoller::DrivePoller(ReadState read, std::chrono::milliseconds period)
    : read_(std::move(read)), period_(period), last_(read_()) {}

DriveState DrivePoller::last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void DrivePoller::moveTray(MoveTray move, DiscPresence expected) {
    {
        std::lock_guard lock(mutex_);
        move_ = std::move(move);
        last_ = {expected, {}};
    }
    changed_.notify_all();
}

void DrivePoller::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

// A tray moved is read at once after the move; otherwise the drive is read each period. What the
// drive answers after a newer move was asked for is not kept: it may tell of the tray before it.
void DrivePoller::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait_for(lock, period_, [this] { return stopped_ || move_; });
        if (stopped_)
            return;
        MoveTray move = std::move(move_);
        move_ = nullptr;
        lock.unlock();
        if (move)
            move();
        const DriveState now = read_();
        lock.lock();
        if (stopped_)
            return;
        if (!move_)
            last_ = now;
    }
}

} // namespace mci
