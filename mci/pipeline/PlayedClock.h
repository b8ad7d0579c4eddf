// A count of frames played that one thread at a time publishes and any thread reads without a lock
// (a sequence lock over atomics): the count at a moment, whether it runs on in real time from there,
// and the count it can never pass (the frames handed to the sound server). A reader carries a
// running count on by the time since it was published, for at most carryLimit: an output that
// stops publishing (a frozen server) is not taken to play on. The limit is longer than an output's
// gaps between publishing in steady play (the sound server asks for frames every 400 ms).
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace mci {

class PlayedClock {
  public:
    static constexpr std::chrono::milliseconds carryLimit{600};

    void publish(std::uint64_t frames, bool running, std::uint64_t ceiling) {
        const std::uint64_t sequence = sequence_.load(std::memory_order_relaxed);
        sequence_.store(sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        frames_.store(frames, std::memory_order_relaxed);
        ceiling_.store(std::max(ceiling, frames), std::memory_order_relaxed);
        running_.store(running, std::memory_order_relaxed);
        stamp_.store(now(), std::memory_order_relaxed);
        sequence_.store(sequence + 2, std::memory_order_release);
    }

    std::uint64_t read(int rate) const {
        std::uint64_t frames = 0, ceiling = 0, before = 0;
        std::int64_t stamp = 0;
        bool running = false;
        do {
            before = sequence_.load(std::memory_order_acquire);
            frames = frames_.load(std::memory_order_relaxed);
            ceiling = ceiling_.load(std::memory_order_relaxed);
            running = running_.load(std::memory_order_relaxed);
            stamp = stamp_.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
        } while ((before & 1) != 0 || before != sequence_.load(std::memory_order_relaxed));
        if (!running)
            return frames;
        const std::int64_t carried = std::clamp<std::int64_t>(now() - stamp, 0, carryLimitNs);
        return std::min(ceiling, frames + static_cast<std::uint64_t>(carried) *
                                              static_cast<std::uint64_t>(rate) / 1'000'000'000u);
    }

  private:
    static constexpr std::int64_t carryLimitNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(carryLimit).count();
    static std::int64_t now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::atomic<std::uint64_t> sequence_{0};
    std::atomic<std::uint64_t> frames_{0};
    std::atomic<std::uint64_t> ceiling_{0};
    std::atomic<bool> running_{false};
    std::atomic<std::int64_t> stamp_{0};
};

} // namespace mci
