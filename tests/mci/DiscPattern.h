// The audio of the test disc images: every stereo frame of 16-bit samples says where it comes
// from, so that what reaches an output can be traced to a track and a frame of it. Left holds a
// tag (twice the track number, plus one inside the track's INDEX 00 pregap) in its high byte and
// bits 16-23 of the frame in its low byte; right holds bits 0-15 of the frame. Frames count from
// the track's INDEX 01, or from the start of its pregap inside the pregap. No frame is silent, so
// the silence an output plays around a run can be left out. Samples are little-endian, as in a
// .bin image and in the output on the machines this runs on.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace discpattern {

static_assert(std::endian::native == std::endian::little, "the output is compared as little-endian");

constexpr std::size_t frameBytes = 4;

struct FrameOrigin {
    std::uint32_t track = 0; // 0: not a frame of a disc image
    bool pregap = false;
    std::uint64_t frame = 0;
};

inline void putFrame(std::byte* out, std::uint32_t track, bool pregap, std::uint64_t frame) {
    const auto tag = static_cast<std::uint16_t>(2 * track + (pregap ? 1 : 0));
    const std::uint16_t samples[2] = {static_cast<std::uint16_t>(tag << 8 | ((frame >> 16) & 0xFF)),
                                      static_cast<std::uint16_t>(frame & 0xFFFF)};
    std::memcpy(out, samples, frameBytes);
}

// The bytes of frames [first, end) of a track, or of its pregap.
inline std::vector<std::byte> trackBytes(std::uint32_t track, std::uint64_t first, std::uint64_t end,
                                         bool pregap = false) {
    std::vector<std::byte> bytes(static_cast<std::size_t>(end - first) * frameBytes);
    for (std::uint64_t frame = first; frame < end; ++frame)
        putFrame(bytes.data() + (frame - first) * frameBytes, track, pregap, frame);
    return bytes;
}

inline FrameOrigin originOf(const std::byte* frame) {
    std::uint16_t samples[2];
    std::memcpy(samples, frame, frameBytes);
    const std::uint32_t tag = samples[0] >> 8;
    if (tag < 2)
        return {};
    return {tag / 2, (tag & 1) != 0, std::uint64_t{samples[0] & 0xFFu} << 16 | samples[1]};
}

inline bool silent(const std::byte* frame) {
    for (std::size_t i = 0; i < frameBytes; ++i)
        if (frame[i] != std::byte{0})
            return false;
    return true;
}

// Consecutive frames of one track (or of its pregap), or consecutive frames of no disc image.
struct Run {
    FrameOrigin first;
    std::uint64_t frames = 0;

    bool extendedBy(const FrameOrigin& next) const {
        if (frames == 0 || (first.track == 0) != (next.track == 0))
            return false;
        return first.track == 0 || (next.track == first.track && next.pregap == first.pregap &&
                                    next.frame == first.frame + frames);
    }
    std::string text() const {
        if (first.track == 0)
            return "?:" + std::to_string(frames);
        return std::to_string(first.track) + (first.pregap ? " pregap:" : ":") + std::to_string(first.frame) +
               ".." + std::to_string(first.frame + frames);
    }
};

// The runs of frames in raw 16-bit stereo output, silence left out: "2:0..44100, 3 pregap:0..588"
// (track:first..end), and "?:N" for N frames that are not from a disc image. "" for none.
inline std::string describeFrames(const std::vector<std::byte>& output) {
    std::string text;
    Run run;
    const auto close = [&] {
        if (run.frames != 0)
            text += (text.empty() ? "" : ", ") + run.text();
    };
    for (std::size_t at = 0; at + frameBytes <= output.size(); at += frameBytes) {
        if (silent(output.data() + at))
            continue;
        const FrameOrigin origin = originOf(output.data() + at);
        if (!run.extendedBy(origin)) {
            close();
            run = {origin, 0};
        }
        ++run.frames;
    }
    close();
    return text;
}

} // namespace discpattern
