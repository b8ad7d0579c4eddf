// The transport rules every device follows over its stream, in frames of the source: play from a
// point up to an end, pause (which remembers where the run was going, so that resume goes on to
// there), resume, stop and seek, and the mode they leave the device in. Devices translate their
// time formats to frames and check ranges; the transport keeps the rules alike for all of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "mci/mci.h"
#include "mci/pipeline/Stream.h"

namespace mci {

class Transport {
  public:
    explicit Transport(std::unique_ptr<Source> source) : stream_(std::move(source)) {}

    // Plays from `from` (else the position) up to end; MCIERR_OUTOFRANGE when end lies before the
    // start. Without wait, returns at once; with wait, returns when playing stops, with the error
    // that kept the run from starting or cut it off (MCIERR_NO_AUDIO_OUTPUT when no output could
    // be had), if any.
    MCIERROR play(std::optional<std::uint64_t> from, std::uint64_t end, bool wait);
    void pause();
    MCIERROR resume();
    void stop();
    void seek(std::uint64_t frame);

    // MCI_MODE_PLAY, MCI_MODE_PAUSE or MCI_MODE_STOP.
    std::uint32_t mode() const;
    std::uint64_t position() const { return stream_.position(); }
    std::uint64_t length() const { return stream_.length(); }
    const AudioFormat& format() const { return stream_.format(); }

  private:
    Stream stream_;
    bool paused_ = false;
    std::uint64_t runEnd_ = 0; // where the current or paused run stops
};

} // namespace mci
