// Builds MIDI files byte by byte for the tests and tools: chunks, tracks, delta times and events.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace midibuild {

using Bytes = std::vector<std::uint8_t>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

inline Bytes bigEndian(std::uint32_t value, int width) {
    Bytes bytes;
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

inline Bytes littleEndian32(std::uint32_t value) {
    Bytes bytes = bigEndian(value, 4);
    return Bytes(bytes.rbegin(), bytes.rend());
}

// A variable-length quantity.
inline Bytes quantity(std::uint32_t value) {
    Bytes bytes{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return bytes;
}

// A track event: its delta time, then its bytes.
inline Bytes at(std::uint32_t delta, const Bytes& event) {
    return cat({quantity(delta), event});
}

inline Bytes tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
    return at(delta, cat({{0xFF, 0x51, 0x03}, bigEndian(microsecondsPerQuarter, 3)}));
}

inline Bytes endOfTrack(std::uint32_t delta) {
    return at(delta, {0xFF, 0x2F, 0x00});
}

inline Bytes chunk(const std::string& id, const Bytes& body) {
    return cat({text(id), bigEndian(static_cast<std::uint32_t>(body.size()), 4), body});
}

inline Bytes track(const Bytes& events) {
    return chunk("MTrk", events);
}

inline Bytes track(std::initializer_list<Bytes> events) {
    return chunk("MTrk", cat(events));
}

inline Bytes header(int format, int tracks, int division) {
    return chunk("MThd", cat({bigEndian(format, 2), bigEndian(tracks, 2), bigEndian(division, 2)}));
}

inline Bytes smf(int format, int division, const std::vector<Bytes>& tracks) {
    Bytes file = header(format, static_cast<int>(tracks.size()), division);
    for (const Bytes& t : tracks)
        file.insert(file.end(), t.begin(), t.end());
    return file;
}

// The file wrapped in a RIFF RMID file, as its "data" chunk.
inline Bytes rmid(const Bytes& midi) {
    Bytes data = cat({text("data"), littleEndian32(static_cast<std::uint32_t>(midi.size())), midi});
    if (midi.size() % 2)
        data.push_back(0);
    return cat(
        {text("RIFF"), littleEndian32(static_cast<std::uint32_t>(data.size() + 4)), text("RMID"), data});
}

// A dense piece for the listening and load checks: `seconds` long at 120 beats a minute (480
// ticks a quarter), a different instrument on each of `channels` channels (the drums on 10),
// every channel striking a chord of three notes each eighth note.
inline Bytes densePiece(int seconds, int channels) {
    Bytes events = tempo(0, 500000);
    const auto append = [&events](std::uint32_t delta, std::initializer_list<std::uint8_t> event) {
        const Bytes timed = at(delta, event);
        events.insert(events.end(), timed.begin(), timed.end());
    };
    for (int channel = 0; channel < channels; ++channel)
        append(0, {static_cast<std::uint8_t>(0xC0 | channel),
                   static_cast<std::uint8_t>((channel * 8 + 1) & 0x7F)});
    const auto key = [](int beat, int channel, int note) {
        return static_cast<std::uint8_t>(48 + (beat * 5 + channel * 7 + note * 4) % 36);
    };
    for (int beat = 0; beat < seconds * 4; ++beat) {
        for (int channel = 0; channel < channels; ++channel)
            for (int note = 0; note < 3; ++note)
                append(0, {static_cast<std::uint8_t>(0x90 | channel), key(beat, channel, note), 90});
        for (int channel = 0; channel < channels; ++channel)
            for (int note = 0; note < 3; ++note)
                append(channel == 0 && note == 0 ? 240 : 0,
                       {static_cast<std::uint8_t>(0x80 | channel), key(beat, channel, note), 0});
    }
    const Bytes end = endOfTrack(0);
    events.insert(events.end(), end.begin(), end.end());
    return smf(0, 480, {track(events)});
}

} // namespace midibuild
