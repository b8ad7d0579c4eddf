#include "mci/cdaudio/DiscSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "mci/pipeline/ResidentPages.h"

namespace mci {

namespace {

constexpr std::size_t frameBytes = sectorBytes / framesPerSector;

} // namespace

DiscSource::DiscSource(std::unique_ptr<DiscReader> reader, std::shared_ptr<const Drive> drive,
                       const DriveState& loadedAs)
    : reader_(std::move(reader)), drive_(std::move(drive)), loadedAs_(loadedAs), toc_(reader_->toc()),
      heldRoom_(reader_->preferredRun()),
      held_(std::make_unique_for_overwrite<std::byte[]>(std::size_t{heldRoom_} * sectorBytes)) {}

MCIERROR DiscSource::prepare() {
    if (!std::exchange(populated_, true))
        populatePages(held_.get(), std::size_t{heldRoom_} * sectorBytes);
    return 0;
}

std::uint64_t DiscSource::frameCount() const {
    return std::uint64_t{toc_.audioEnd() - toc_.audioStart()} * framesPerSector;
}

std::optional<std::uint64_t> DiscSource::markAfter(std::uint64_t frame) const {
    const std::uint64_t first = std::uint64_t{toc_.audioStart()} * framesPerSector;
    for (const CdTrack& track : toc_.tracks()) {
        const std::uint64_t start = std::uint64_t{track.start} * framesPerSector;
        if (start > first + frame && start - first < frameCount())
            return start - first;
    }
    return std::nullopt;
}

bool DiscSource::seek(std::uint64_t frame) {
    if (frame > frameCount())
        return false;
    position_ = frame;
    return true;
}

std::size_t DiscSource::read(std::byte* out, std::size_t frames) {
    frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, frameCount() - position_));
    std::size_t done = 0;
    while (done < frames) {
        const auto sector = static_cast<std::uint32_t>(toc_.audioStart() + position_ / framesPerSector);
        const std::size_t offset = position_ % framesPerSector;
        if (!holdSector(sector))
            break;
        const std::size_t count = std::min(framesPerSector - offset, frames - done);
        const std::byte* from = held_.get() + std::size_t{sector - heldFirst_} * sectorBytes;
        std::memcpy(out + done * frameBytes, from + offset * frameBytes, count * frameBytes);
        done += count;
        position_ += count;
    }
    return done;
}

// Holds the sector among the sectors read last, reading it with those after it when it is not. False
// when the drive no longer reads.
bool DiscSource::holdSector(std::uint32_t sector) {
    return (sector >= heldFirst_ && sector - heldFirst_ < heldCount_) || holdRun(sector);
}

// Reads a run from the sector: its audio, or silence where there is none to read (a data track),
// up to where that changes or the audio ends. A disc no longer the one loaded is not read from.
bool DiscSource::holdRun(std::uint32_t sector) {
    if (drive_->state() != loadedAs_) {
        lost_ = true;
        return false;
    }
    const bool audio = toc_.isAudio(sector);
    const std::uint32_t end = std::max(toc_.audioEnd(), sector + 1);
    std::uint32_t count = 1;
    while (count < heldRoom_ && sector + count < end && toc_.isAudio(sector + count) == audio)
        ++count;
    heldFirst_ = sector;
    heldCount_ = 0;
    if (!audio) {
        std::fill_n(held_.get(), std::size_t{count} * sectorBytes, std::byte{0});
        heldCount_ = count;
        return true;
    }
    heldCount_ = reader_->read(sector, count, held_.get());
    if (heldCount_ == 0) {
        lost_ = true;
        return false;
    }
    return true;
}

} // namespace mci
