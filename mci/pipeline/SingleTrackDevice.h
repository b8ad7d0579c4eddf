// A device whose medium is one track played from a source, timed in milliseconds: the waveform
// device and the sequencer. It translates milliseconds to frames for the shared transport rules.
#pragma once

#include <memory>

#include "mci/Device.h"
#include "mci/pipeline/Transport.h"

namespace mci {

class SingleTrackDevice : public Device {
  public:
    explicit SingleTrackDevice(std::unique_ptr<Source> source);

    MCIERROR play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to, bool wait,
                  const std::optional<NotifyTarget>& notify) override;
    MCIERROR pause() override;
    MCIERROR resume() override;
    MCIERROR stop() override;
    MCIERROR seek(SeekTarget target, std::uint32_t to) override;
    MCIERROR setTimeFormat(std::uint32_t format) override;
    MCIERROR setDoor(bool) override { return MCIERR_UNSUPPORTED_FUNCTION; }
    MCIERROR status(std::uint32_t item, std::optional<std::uint32_t> track, std::uintptr_t& value) override;
    MCIERROR capability(std::uint32_t item, std::uintptr_t& value) override;

  private:
    std::uint64_t toFrame(std::uint32_t milliseconds) const;
    std::uint32_t toMilliseconds(std::uint64_t frame) const;
    std::uint32_t lengthMilliseconds() const { return toMilliseconds(transport_.length()); }
    MCIERROR trackStatus(std::uint32_t item, std::uint32_t track, std::uintptr_t& value) const;

    Transport transport_;
};

} // namespace mci
