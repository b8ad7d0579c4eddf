#include "mci/Notifications.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstddef>
#include <deque>
#include <mutex>

namespace mci {

namespace {

// A queue nobody reads (a program that sends MCI_NOTIFY and never looks) keeps only the newest.
constexpr std::size_t queueLimit = 256;

struct Notifications {
    const int descriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::mutex mutex;
    std::deque<MCI_NOTIFICATION> queue; // under mutex

    void signal() const {
        const std::uint64_t one = 1;
        if (descriptor >= 0) [[maybe_unused]]
            auto written = write(descriptor, &one, sizeof one);
    }
    void clear() const {
        std::uint64_t count = 0;
        if (descriptor >= 0) [[maybe_unused]]
            auto read = ::read(descriptor, &count, sizeof count);
    }
};

// Never destroyed: a worker that outlives every device may still post at exit.
Notifications& notifications() {
    static Notifications* const shared = new Notifications;
    return *shared;
}

} // namespace

void postNotification(const NotifyTarget& target, unsigned value) {
    Notifications& all = notifications();
    {
        std::lock_guard lock(all.mutex);
        if (all.queue.size() == queueLimit)
            all.queue.pop_front();
        all.queue.push_back({target.callback, target.device, value});
    }
    all.signal();
}

void signalChange() {
    notifications().signal();
}

} // namespace mci

int mciGetNotifyDescriptor() {
    return mci::notifications().descriptor;
}

// The descriptor is cleared before the queue is looked at, so a notification or change that comes
// meanwhile makes it readable again rather than being lost.
bool mciGetNotification(MCI_NOTIFICATION& notification) {
    mci::Notifications& all = mci::notifications();
    all.clear();
    std::lock_guard lock(all.mutex);
    if (all.queue.empty())
        return false;
    notification = all.queue.front();
    all.queue.pop_front();
    return true;
}
