#include "mci/cdaudio/DiscSource.h"

#include <algorithm>
#include <cstring>

namespace mci {

namespace {

constexpr std::size_t frameBytes = sectorBytes / framesPerSector;

} // namespace

DiscSource::DiscSource(std::unique_ptr<DiscReader> reader, std::shared_ptr<const Drive> drive,
                       const DriveState& loadedAs)
    : reader_(std::move(reader)), drive_(std::move(drive)), loadedAs_(loadedAs), toc_(reader_->toc()) {}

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
    if (drive_->state() != loadedAs_) {
        lost_ = true;
        return 0;
    }
    frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, frameCount() - position_));
    std::size_t done = 0;
    while (done < frames) {
        const auto sector = static_cast<std::uint32_t>(toc_.audioStart() + position_ / framesPerSector);
        const std::size_t offset = position_ % framesPerSector;
        if (!holdSector(sector))
            break;
        const std::size_t count = std::min(framesPerSector - offset, frames - done);
        std::memcpy(out + done * frameBytes, sector_.data() + offset * frameBytes, count * frameBytes);
        done += count;
        position_ += count;
    }
    return done;
}

// Puts the sector into sector_: its audio, or silence where there is none to read. False when the
// drive no longer reads.
bool DiscSource::holdSector(std::uint32_t sector) {
    if (held_ == sector)
        return true;
    held_.reset();
    if (!toc_.isAudio(sector))
        sector_.fill(std::byte{0});
    else if (reader_->read(sector, sector_.data()) == SectorRead::Failed) {
        lost_ = true;
        return false;
    }
    held_ = sector;
    return true;
}

} // namespace mci
