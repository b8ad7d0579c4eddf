/*
 * One mutex guards the latest request, two serial numbers and the stop and delivery flags; one
 * condition variable announces every change to them. The thread copies the request, then reads and
 * delivers with the mutex released, so asking never waits for the disc.
 */
#include "mci/cdaudio/DiscLoader.h"

#include <thread>

#include "mci/pipeline/ThreadName.h"

namespace mci {

std::shared_ptr<DiscLoader> DiscLoader::start(std::shared_ptr<const Drive> drive, ReadDisc loader,
                                              Delivery deliver) {
    auto started = std::make_shared<DiscLoader>(std::move(drive), std::move(loader), std::move(deliver));
    // The lambda's own shared pointer keeps the loader alive on the detached thread, even after
    // the caller drops its copy.
    std::thread([started] {
        nameThisThread("mci-disc");
        started->run();
    }).detach();
    return started;
}

DiscLoader::DiscLoader(std::shared_ptr<const Drive> drive, ReadDisc loader, Delivery deliver)
    : drive_(std::move(drive)), load_(std::move(loader)), deliver_(std::move(deliver)) {}

void DiscLoader::ask(const DriveState& state) {
    {
        std::lock_guard lock(mutex_);
        asked_ = state;
        // A serial rather than a comparison of states, so asking again for an equal state still
        // causes a new read.
        ++askedSerial_;
    }
    changed_.notify_all();
}

bool DiscLoader::waitDelivered(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return deliveredSerial_ == askedSerial_ || stopped_; });
}

// A delivery under way when the loader stops is let finish first: the device it delivers to may be
// going away.
void DiscLoader::stop() {
    std::unique_lock lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
    // Must not be called from within the delivery callback: it would wait for itself.
    changed_.wait(lock, [this] { return !delivering_; });
}

void DiscLoader::run() {
    std::uint64_t handled = 0;
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || askedSerial_ != handled; });
        if (stopped_)
            return;
        const DriveState state = asked_;
        handled = askedSerial_;
        lock.unlock();

        std::unique_ptr<DiscReader> reader;
        std::string reason;
        const MCIERROR error = load_(*drive_, reader, reason);

        lock.lock();
        if (stopped_)
            return;
        if (askedSerial_ != handled)
            continue; // the drive changed meanwhile: this disc is not wanted any more
        delivering_ = true;
        lock.unlock();
        deliver_(state, error, std::move(reason), std::move(reader));
        lock.lock();
        delivering_ = false;
        // Takes the serial handled, not the latest: if request 2 arrives while 1 is being
        // delivered, waiters keep waiting for 2.
        deliveredSerial_ = handled;
        changed_.notify_all();
    }
}

} // namespace mci
