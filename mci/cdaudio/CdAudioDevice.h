// The CD audio device ("CDAudio"): plays an audio CD by reading its sectors, on a real drive or a
// disc image acting as one. Time formats: milliseconds, MSF (the default) and TMSF.
//
// The device follows the drive at every request: a disc that has appeared is read (its table of
// contents), a disc that has gone is forgotten. Without a disc only the medium's presence, the
// mode, readiness, the time format, the capabilities and the door can be asked for; everything
// else fails with MCIERR_CD_NO_DISC (MCIERR_CD_UNREADABLE when a disc is in but cannot be read).
#pragma once

#include <memory>
#include <optional>

#include "mci/Device.h"
#include "mci/cdaudio/DiscSource.h"
#include "mci/cdaudio/Drive.h"
#include "mci/pipeline/Transport.h"

namespace mci {

class CdAudioDevice : public Device {
  public:
    explicit CdAudioDevice(std::shared_ptr<Drive> drive) : drive_(std::move(drive)) {}

    MCIERROR play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to, bool wait) override;
    MCIERROR pause() override;
    MCIERROR resume() override;
    MCIERROR stop() override;
    MCIERROR seek(SeekTarget target, std::uint32_t to) override;
    MCIERROR setTimeFormat(std::uint32_t format) override;
    MCIERROR setDoor(bool open) override;
    MCIERROR status(std::uint32_t item, std::optional<std::uint32_t> track, std::uintptr_t& value) override;
    MCIERROR capability(std::uint32_t item, std::uintptr_t& value) override;

  private:
    // The disc read from the drive and the transport that plays it, in frames of its source.
    struct LoadedDisc {
        LoadedDisc(const DriveState& state, std::unique_ptr<DiscSource> source);
        DriveState loadedAs;
        const DiscSource& source; // owned by the transport
        const TableOfContents& toc;
        Transport transport;
    };
    struct LoadFailure {
        DriveState state;
        MCIERROR error;
    };

    void followDrive();
    MCIERROR load(const DriveState& state);
    MCIERROR requireDisc();
    std::uint32_t mode() const;
    MCIERROR discStatus(std::uint32_t item, std::uintptr_t& value) const;
    MCIERROR trackStatus(std::uint32_t item, std::uint32_t track, std::uintptr_t& value) const;
    // A position given in the time format, as a frame of the source; MCIERR_OUTOFRANGE outside
    // the audio.
    MCIERROR sourceFrame(std::uint32_t value, std::uint64_t& frame) const;
    std::uint64_t discFrame(std::uint64_t sourceFrame) const;

    std::shared_ptr<Drive> drive_;
    std::uint32_t timeFormat_ = MCI_FORMAT_MSF;
    DiscPresence presence_ = DiscPresence::NoDisc;
    std::optional<LoadFailure> failure_; // a disc that could not be read, until the drive changes
    std::unique_ptr<LoadedDisc> disc_;   // after drive_: its source asks the drive
};

} // namespace mci
