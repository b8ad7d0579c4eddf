// The transport rules every device follows, in frames of its source: play from a point up to an
// end, pause (which remembers where the run was going, so that resume goes on to there), resume,
// stop and seek, and the mode they leave the device in. Devices translate their time formats to
// frames and check ranges; the transport keeps the rules alike for all of them, and hands each
// request to the device's worker (StreamWorker), which plays it on its own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "mci/Notifications.h"
#include "mci/mci.h"
#include "mci/pipeline/Source.h"

namespace mci {

class StreamWorker;

class Transport {
  public:
    explicit Transport(std::unique_ptr<Source> source);
    // Leaves the worker to close the output and let the source go on its own thread, so that
    // closing a device never waits for a server or a drive.
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Plays from `from` (else the position) up to end; MCIERR_OUTOFRANGE when end lies before the
    // start. Without wait, returns at once, and the run posts notify's notification when it ends;
    // with wait, returns when playing stops, with the error that kept the run from starting or cut
    // it off (MCIERR_NO_AUDIO_OUTPUT when no output could be had), if any.
    MCIERROR play(std::optional<std::uint64_t> from, std::uint64_t end, bool wait,
                  const std::optional<NotifyTarget>& notify = std::nullopt);
    void pause();
    MCIERROR resume();
    void stop();
    void seek(std::uint64_t frame);
    // The medium is gone (the device drops it): a run still playing ends with error, its
    // notification a failure. Whether one was playing.
    bool lose(MCIERROR error);

    // MCI_MODE_PLAY, MCI_MODE_PAUSE or MCI_MODE_STOP.
    std::uint32_t mode() const;
    std::uint64_t position() const;
    std::uint64_t length() const;
    // The error that ended the last run by itself, 0 when none did.
    MCIERROR lastError() const;
    const AudioFormat& format() const { return format_; }

  private:
    AudioFormat format_;
    std::shared_ptr<StreamWorker> worker_; // shared with the worker's thread
    bool paused_ = false;
    std::uint64_t runEnd_ = 0; // where the current or paused run stops
};

} // namespace mci
