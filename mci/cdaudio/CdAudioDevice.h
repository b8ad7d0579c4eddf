// The CD audio device ("CDAudio"): plays an audio CD by reading its sectors, on a real drive or a
// disc image acting as one. Time formats: milliseconds, MSF (the default) and TMSF.
//
// The device asks the drive at every request whether its disc is still the one loaded (a look that
// never waits on the medium: the image's files, or the drive's status); a disc that has gone is
// forgotten. A disc that has come in is read (its table of contents) by a DiscLoader on a thread of
// its own; meanwhile the mode is "not ready", the medium counts as present, and a plain play is
// kept until the disc is read, then starts; a disc read raises the change signal. Without a disc only the
// medium's presence, the mode, readiness, the time format, the capabilities and the door can be asked for;
// everything else fails with MCIERR_CD_NO_DISC (MCIERR_CD_NOT_READY while the disc is read,
// MCIERR_CD_UNREADABLE when it cannot be read).
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "mci/Device.h"
#include "mci/cdaudio/DiscLoader.h"
#include "mci/cdaudio/DiscSource.h"
#include "mci/cdaudio/Drive.h"
#include "mci/pipeline/Transport.h"

namespace mci {

class CdAudioDevice : public Device {
  public:
    // Reads the discs of the drive with loader (DiscReader::open; a test may slow it down).
    explicit CdAudioDevice(std::shared_ptr<Drive> drive, DiscLoader::ReadDisc loader = &DiscReader::open);
    ~CdAudioDevice() override;
    // Waits until the disc in the drive, if any, has been read, at most `limit`: what an open
    // with MCI_WAIT waits for, since a player asks for the disc's figures right after it.
    void settle(std::chrono::milliseconds limit);

    MCIERROR play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to, bool wait,
                  const std::optional<NotifyTarget>& notify) override;
    MCIERROR pause() override;
    MCIERROR resume() override;
    MCIERROR stop() override;
    MCIERROR seek(SeekTarget target, std::uint32_t to) override;
    MCIERROR setTimeFormat(std::uint32_t format) override;
    MCIERROR setDoor(bool open) override;
    MCIERROR status(std::uint32_t item, std::optional<std::uint32_t> track, std::uintptr_t& value) override;
    MCIERROR capability(std::uint32_t item, std::uintptr_t& value) override;
    MCIERROR info(TextItem item, std::optional<std::uint32_t> track, std::string& text) override;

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
        std::string reason; // in words, naming the drive or image; may be empty
    };

    void followDrive();
    // Forgets a play kept while the disc is read; its notification, if any, is posted with value.
    void dropPendingPlay(unsigned notifyValue);
    void deliver(const DriveState& state, MCIERROR error, std::string reason,
                 std::unique_ptr<DiscReader> reader);
    bool reading() const;
    std::string refusal();
    MCIERROR requireDisc();
    std::uint32_t mode() const;
    MCIERROR discStatus(std::uint32_t item, std::uintptr_t& value) const;
    MCIERROR trackStatus(std::uint32_t item, std::uint32_t track, std::uintptr_t& value) const;
    // A position given in the time format, as a frame of the source; MCIERR_OUTOFRANGE outside
    // the audio.
    MCIERROR sourceFrame(std::uint32_t value, std::uint64_t& frame) const;
    std::uint64_t discFrame(std::uint64_t sourceFrame) const;

    // The requests and the loader's deliveries take turns under the lock; neither waits on the
    // medium while holding it.
    mutable std::mutex mutex_;
    std::shared_ptr<Drive> drive_;
    std::uint32_t timeFormat_ = MCI_FORMAT_MSF;
    DiscPresence presence_ = DiscPresence::NoDisc;
    std::optional<DriveState> asked_;    // the disc the loader was asked to read
    std::optional<LoadFailure> failure_; // a disc that could not be read, until the drive changes
    std::unique_ptr<LoadedDisc> disc_;
    bool pendingPlay_ = false;                  // a play asked for while the disc is read
    std::optional<NotifyTarget> pendingNotify_; // that play's notification
    MCIERROR lastError_ = 0; // why the last play could not go on (a disc that could not be read)
    std::shared_ptr<DiscLoader> loader_;
};

} // namespace mci
