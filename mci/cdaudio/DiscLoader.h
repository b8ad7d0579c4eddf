// Reads the table of contents of each disc that comes into a drive, on a thread of its own: on a
// real drive that may take seconds (the disc spins up), and no request may wait for it. The device
// asks for the disc in a given state of the drive; the loader reads it and delivers the reader, or
// the error that kept it from being read, from its thread.
//
// The thread holds the loader and the drive; it ends once the loader is stopped and a read in
// progress has returned, so that stopping never waits for the drive either.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "mci/cdaudio/DiscReader.h"
#include "mci/cdaudio/Drive.h"

namespace mci {

class DiscLoader {
  public:
    // Reads the drive's disc, or says why not: the error, and the reason in words (may be empty).
    using ReadDisc = std::function<MCIERROR(const Drive&, std::unique_ptr<DiscReader>&, std::string& reason)>;
    using Delivery =
        std::function<void(const DriveState&, MCIERROR, std::string reason, std::unique_ptr<DiscReader>)>;

    static std::shared_ptr<DiscLoader> start(std::shared_ptr<const Drive> drive, ReadDisc loader,
                                             Delivery deliver);
    DiscLoader(std::shared_ptr<const Drive> drive, ReadDisc loader, Delivery deliver);

    // Asks for the disc the drive holds in this state; one asked for before and not read yet is
    // forgotten.
    void ask(const DriveState& state);
    // Waits until the disc asked for last has been delivered, at most `limit`; whether it was.
    bool waitDelivered(std::chrono::milliseconds limit);
    // No delivery begins after it returns; the thread ends once a read in progress has returned.
    void stop();

  private:
    void run();

    std::shared_ptr<const Drive> drive_;
    ReadDisc load_;
    Delivery deliver_;
    std::mutex mutex_;
    std::condition_variable changed_;
    DriveState asked_;
    std::uint64_t askedSerial_ = 0, deliveredSerial_ = 0;
    bool stopped_ = false;
    bool delivering_ = false;
};

} // namespace mci
