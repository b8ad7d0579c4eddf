// The audio of a disc as a source: 44,100 Hz stereo 16-bit frames, frame 0 being the first frame
// of the first audio track, through to the end of the last audio track. Sectors in between that
// hold no audio (a data track) are silence, and so are sectors paranoia cannot read.
//
// Each read from the disc (a second of an image at a time, a sector of a drive) first asks the drive
// whether the disc is still the one loaded (the tray not opened, the image not changed or deleted);
// when it is not, the read returns no frames, which ends the run, and the source counts the disc as
// lost. What was read before the change plays out: asking at every read of the source, a few dozen
// times a second, cost a system call each (a look at the image's folder watch).
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "mci/cdaudio/DiscReader.h"
#include "mci/pipeline/Source.h"

namespace mci {

class DiscSource : public Source {
  public:
    // loadedAs is the drive's state when the disc was read. The source holds the drive: it may be
    // read on a transport's worker after the device that made it has closed.
    DiscSource(std::unique_ptr<DiscReader> reader, std::shared_ptr<const Drive> drive,
               const DriveState& loadedAs);

    AudioFormat format() const override { return {cdSampleRate, cdChannels, SampleType::Int16}; }
    // Puts the held run's pages in place before the first run reads into them.
    MCIERROR prepare() override;
    std::uint64_t frameCount() const override;
    bool seek(std::uint64_t frame) override;
    std::size_t read(std::byte* out, std::size_t frames) override;
    // A read that stopped short found the disc gone, or no longer readable.
    MCIERROR readFailure() const override { return lost_ ? MCIERR_CD_NO_DISC : MCIERR_CD_UNREADABLE; }
    // The start of each track after the first.
    std::optional<std::uint64_t> markAfter(std::uint64_t frame) const override;

    const TableOfContents& toc() const { return toc_; }
    const DiscText& text() const { return reader_->text(); }
    // Whether a read found the disc gone or no longer readable.
    bool discLost() const { return lost_.load(); }

  private:
    bool holdSector(std::uint32_t sector);
    bool holdRun(std::uint32_t sector);

    std::unique_ptr<DiscReader> reader_;
    std::shared_ptr<const Drive> drive_;
    const DriveState loadedAs_;
    const TableOfContents& toc_;
    std::uint64_t position_ = 0;
    // The sectors read last, as many as the reader likes to read at once (heldRoom_): heldFirst_
    // and on. Left uncleared: every byte is read into before it is used.
    const std::uint32_t heldRoom_;
    std::unique_ptr<std::byte[]> held_;
    bool populated_ = false;
    std::uint32_t heldFirst_ = 0, heldCount_ = 0;
    std::atomic<bool> lost_{false};
};

} // namespace mci
