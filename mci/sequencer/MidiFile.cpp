#include "mci/sequencer/MidiFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace mci {

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t maxU64 = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t maxU32 = std::numeric_limits<std::uint32_t>::max();
// Far above any real General MIDI file, while a file of nothing but two-byte events still reads
// into at most about 128 MB of events.
constexpr std::uintmax_t maxFileBytes = 8u << 20;
constexpr std::uint32_t defaultTempo = 500000; // microseconds per quarter note

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

bool isId(const std::uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

std::uint64_t addSaturating(std::uint64_t a, std::uint64_t b) {
    return b > maxU64 - a ? maxU64 : a + b;
}

struct TempoChange {
    std::uint64_t tick;
    std::uint32_t microsecondsPerQuarter;
};

// What the tracks add up to, gathered track after track. Reading for the timing only keeps no
// event and no SysEx byte, and counts them alike.
struct Collected {
    std::vector<MidiEvent>& events;
    std::vector<std::uint8_t>& sysex;
    bool keepEvents = true;
    std::vector<TempoChange> tempos;
    std::vector<std::size_t> trackStarts; // where each track's events begin in `events`
    std::uint64_t lengthTicks = 0;
    std::uint64_t sysexBytes = 0; // of the messages kept so far
    std::uint64_t playable = 0;   // channel messages and whole SysEx messages
    bool someDropped = false;     // some events have status 0 and must be removed
};

// Reads a variable-length quantity: seven bits a byte, most significant first, the top bit set on
// every byte but the last. Four bytes at most, so the value fits 28 bits.
MidiFault readQuantity(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p == end)
            return MidiFault::CutTrack;
        const std::uint8_t byte = *p++;
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return MidiFault::None;
    }
    return MidiFault::BadEvent;
}

// Reads one MTrk chunk body. A SysEx message may come in several packets: an F0 event whose bytes
// do not end in F7 is continued by F7 events until one ends in F7; the whole message is kept at the
// tick of its first packet. An F7 event with no message open carries raw bytes for a device; it is
// kept only when those bytes are a whole SysEx message (F0 ... F7), as nothing else in them
// matters to a synthesizer. A message still open when another starts or the track ends is dropped,
// so that only complete messages reach the synthesizer.
class TrackReader {
  public:
    // startTick: where the track's time begins (after the tracks before it, in a format 2 file).
    TrackReader(const std::uint8_t* begin, const std::uint8_t* end, Collected& out, std::uint64_t startTick)
        : p_(begin), end_(end), out_(out), tick_(startTick), wholeTick_(startTick) {}

    // A track cut short (CutTrack) keeps its whole events; its length is theirs.
    MidiFault read() {
        const MidiFault fault = readEvents();
        dropOpenSysex();
        out_.lengthTicks = std::max(out_.lengthTicks, wholeTick_);
        return fault;
    }

  private:
    MidiFault readEvents() {
        std::uint8_t runningStatus = 0;
        while (p_ != end_) {
            std::uint32_t delta;
            if (MidiFault fault = readQuantity(p_, end_, delta); fault != MidiFault::None)
                return fault;
            tick_ = addSaturating(tick_, delta);
            if (p_ == end_)
                return MidiFault::CutTrack;

            std::uint8_t status = *p_;
            if (status < 0x80) {
                if (!runningStatus)
                    return MidiFault::BadEvent;
                status = runningStatus; // the byte is the first data byte
            } else {
                ++p_;
            }

            MidiFault fault = MidiFault::None;
            bool endOfTrack = false;
            if (status < 0xF0) {
                runningStatus = status;
                fault = readChannelMessage(status);
            } else if (status == 0xF0 || status == 0xF7) {
                fault = readSysex(status);
            } else if (status == 0xFF) {
                fault = readMeta(endOfTrack);
            } else {
                fault = skipSystemMessage(status);
            }
            if (fault != MidiFault::None)
                return fault;
            wholeTick_ = tick_;
            if (endOfTrack)
                return MidiFault::None; // whatever follows in the chunk is ignored
        }
        return MidiFault::None;
    }

    // System common and real-time bytes have no place in a file, but files in the wild hold them:
    // they are skipped by their lengths (the undefined F4, F5, F9 and FD as single bytes). Running
    // status goes on over them, as it does over meta and SysEx events, as players of such files
    // expect.
    MidiFault skipSystemMessage(std::uint8_t status) {
        const std::size_t count = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
        if (static_cast<std::size_t>(end_ - p_) < count)
            return MidiFault::CutTrack;
        for (std::size_t i = 0; i < count; ++i)
            if (p_[i] >= 0x80)
                return MidiFault::BadEvent;
        p_ += count;
        return MidiFault::None;
    }

    MidiFault readChannelMessage(std::uint8_t status) {
        const std::size_t count = (status & 0xE0) == 0xC0 ? 1 : 2; // program change and channel pressure: one
        if (static_cast<std::size_t>(end_ - p_) < count)
            return MidiFault::CutTrack;
        MidiEvent event;
        event.tick = tick_;
        event.status = status;
        event.data1 = p_[0];
        event.data2 = count == 2 ? p_[1] : 0;
        if (event.data1 >= 0x80 || event.data2 >= 0x80)
            return MidiFault::BadEvent;
        p_ += count;
        ++out_.playable;
        if (out_.keepEvents)
            out_.events.push_back(event);
        return MidiFault::None;
    }

    MidiFault readBlock(const std::uint8_t*& block, std::uint32_t& length) {
        if (MidiFault fault = readQuantity(p_, end_, length); fault != MidiFault::None)
            return fault;
        if (length > static_cast<std::size_t>(end_ - p_))
            return MidiFault::CutTrack;
        block = p_;
        p_ += length;
        return MidiFault::None;
    }

    MidiFault readSysex(std::uint8_t status) {
        const std::uint8_t* bytes;
        std::uint32_t length;
        if (MidiFault fault = readBlock(bytes, length); fault != MidiFault::None)
            return fault;
        if (status == 0xF7 && openSysex_)
            return appendSysex(bytes, length);
        if (status == 0xF7) {
            if (length == 0 || bytes[0] != 0xF0)
                return MidiFault::None;
            ++bytes, --length;
        }
        dropOpenSysex();
        openSysex_ = true;
        openStart_ = out_.sysexBytes;
        if (out_.keepEvents) {
            MidiEvent event;
            event.tick = tick_;
            event.status = 0xF0;
            event.sysexOffset = static_cast<std::uint32_t>(out_.sysexBytes);
            openEvent_ = out_.events.size();
            out_.events.push_back(event);
        }
        return appendSysex(bytes, length);
    }

    MidiFault appendSysex(const std::uint8_t* bytes, std::uint32_t length) {
        const bool complete = length > 0 && bytes[length - 1] == 0xF7;
        if (complete)
            --length;
        if (length > maxU32 - out_.sysexBytes)
            return MidiFault::TooLarge; // offsets into the SysEx bytes are 32 bits
        out_.sysexBytes += length;
        if (out_.keepEvents) {
            out_.sysex.insert(out_.sysex.end(), bytes, bytes + length);
            out_.events[openEvent_].sysexLength = static_cast<std::uint32_t>(out_.sysexBytes - openStart_);
        }
        if (complete) {
            openSysex_ = false;
            ++out_.playable;
        }
        return MidiFault::None;
    }

    // The open message's bytes are the last ones gathered, since only SysEx events add bytes.
    void dropOpenSysex() {
        if (!openSysex_)
            return;
        out_.sysexBytes = openStart_;
        if (out_.keepEvents) {
            out_.sysex.resize(openStart_);
            out_.events[openEvent_].status = 0;
            out_.someDropped = true;
        }
        openSysex_ = false;
    }

    MidiFault readMeta(bool& endOfTrack) {
        if (p_ == end_)
            return MidiFault::CutTrack;
        const std::uint8_t type = *p_++;
        const std::uint8_t* bytes;
        std::uint32_t length;
        if (MidiFault fault = readBlock(bytes, length); fault != MidiFault::None)
            return fault;
        if (type == 0x51 && length >= 3)
            out_.tempos.push_back(
                {tick_, std::uint32_t{bytes[0]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[2]});
        endOfTrack = type == 0x2F;
        return MidiFault::None;
    }

    const std::uint8_t* p_;
    const std::uint8_t* const end_;
    Collected& out_;
    std::uint64_t tick_;      // of the event being read
    std::uint64_t wholeTick_; // of the last event read whole
    bool openSysex_ = false;
    std::size_t openEvent_ = 0;   // the open message's event, when events are kept
    std::uint64_t openStart_ = 0; // where its bytes begin among the SysEx bytes
};

// Finds the Standard MIDI File inside a RIFF RMID file: the payload of its "data" chunk. The RIFF
// size field is not trusted; chunks are walked up to the end of the data. A data chunk longer than
// what is there is cut to what is there, so that the reader of the tracks says what is missing.
bool findRmidPayload(const std::uint8_t*& data, std::size_t& size) {
    if (size < 12 || !isId(data + 8, "RMID"))
        return false;
    std::size_t at = 12;
    while (size - at >= 8) {
        const std::uint8_t* chunk = data + at;
        const std::size_t length = littleEndian32(chunk + 4);
        const std::size_t available = size - at - 8;
        if (isId(chunk, "data")) {
            data = chunk + 8;
            size = std::min(length, available);
            return true;
        }
        if (length >= available)
            return false;
        at += 8 + length + (length & 1);
    }
    return false;
}

struct Timing {
    std::uint32_t numerator = 0; // microseconds per tick, over the denominator
    std::uint32_t denominator = 1;
    bool followsTempo = false; // false for SMPTE divisions, which fix the length of a tick
};

MidiFault readDivision(std::uint16_t division, Timing& timing) {
    if (!(division & 0x8000)) {
        if (division == 0)
            return MidiFault::ZeroDivision;
        timing = {defaultTempo, division, true};
        return MidiFault::None;
    }
    const int framesPerSecond = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
    const std::uint32_t ticksPerFrame = division & 0xFF;
    if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
        return MidiFault::BadHeader;
    if (ticksPerFrame == 0)
        return MidiFault::ZeroDivision;
    if (framesPerSecond == 29) // 30000/1001 frames a second: 1000000 * 1001 / 30000 = 100100 / 3 us a frame
        timing = {100100, 3 * ticksPerFrame, false};
    else
        timing = {1000000, static_cast<std::uint32_t>(framesPerSecond) * ticksPerFrame, false};
    return MidiFault::None;
}

// Reads the header and the tracks. A file cut short (the tracks stop before the header's count, a
// track runs past the end of the file, an event is cut) keeps what was read whole: the fault it
// returns then says why, and the caller refuses the file only when nothing playable is left.
// Format 2 tracks are independent patterns, played one after another.
MidiFault readSmf(const std::uint8_t* data, std::size_t size, Collected& out, Timing& timing, bool& partial) {
    partial = false;
    if (size < 14)
        return MidiFault::CutHeader;
    const std::size_t headerLength = bigEndian32(data + 4);
    if (headerLength < 6)
        return MidiFault::BadHeader;
    if (headerLength > size - 8)
        return MidiFault::CutHeader;
    const std::uint16_t format = bigEndian16(data + 8);
    const std::uint16_t trackCount = bigEndian16(data + 10);
    if (format > 2)
        return MidiFault::BadHeader;
    if (MidiFault fault = readDivision(bigEndian16(data + 12), timing); fault != MidiFault::None)
        return fault;

    std::size_t at = 8 + headerLength;
    for (unsigned tracksRead = 0; tracksRead < trackCount;) {
        partial = size - at < 8; // the file ends before the tracks the header announces
        if (partial)
            return MidiFault::CutTrack;
        const std::uint8_t* chunk = data + at;
        const std::size_t length = bigEndian32(chunk + 4);
        const bool isTrack = isId(chunk, "MTrk");
        const std::size_t inFile = std::min(length, size - at - 8);
        partial = inFile < length; // the file ends inside this chunk
        if (isTrack) {
            const std::uint64_t start = format == 2 ? out.lengthTicks : 0;
            out.trackStarts.push_back(out.events.size());
            const MidiFault fault = TrackReader(chunk + 8, chunk + 8 + inFile, out, start).read();
            if (fault != MidiFault::None && !(partial && fault == MidiFault::CutTrack)) {
                partial = false; // a track that is wrong in itself
                return fault;
            }
            ++tracksRead;
        }
        if (partial)
            return isTrack ? MidiFault::TrackPastEnd : MidiFault::CutTrack;
        at += 8 + length;
    }
    return MidiFault::None;
}

// The tracks' events, each track in tick order, merged into one list in tick order: events on the
// same tick keep their file order (the earlier track's first, as a stable sort would). Events
// dropped (status 0) are left out.
std::vector<MidiEvent> mergeTracks(const std::vector<MidiEvent>& events,
                                   const std::vector<std::size_t>& starts) {
    struct Run {
        std::size_t next, end;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < starts.size(); ++i)
        runs.push_back({starts[i], i + 1 < starts.size() ? starts[i + 1] : events.size()});
    // A heap of the runs not used up, the run with the earliest next event (the earlier run on a
    // tie) on top.
    const auto later = [&](std::size_t a, std::size_t b) {
        const std::uint64_t ta = events[runs[a].next].tick, tb = events[runs[b].next].tick;
        return ta != tb ? ta > tb : a > b;
    };
    std::vector<std::size_t> heap;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].next < runs[i].end)
            heap.push_back(i);
    std::make_heap(heap.begin(), heap.end(), later);
    std::vector<MidiEvent> merged;
    merged.reserve(events.size());
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Run& run = runs[heap.back()];
        const MidiEvent& event = events[run.next++];
        if (event.status != 0)
            merged.push_back(event);
        if (run.next < run.end)
            std::push_heap(heap.begin(), heap.end(), later);
        else
            heap.pop_back();
    }
    return merged;
}

// Bytes a track takes, at the least, for one event kept: a delta time and a data byte. Room for
// size / leastEventBytes events never needs to grow; what is not used of it is never touched, so
// it takes no memory.
constexpr std::size_t leastEventBytes = 2;

} // namespace

MidiFault readMidiFile(const std::uint8_t* data, std::size_t size, MidiSequence& sequence, MidiRead keep) {
    sequence = MidiSequence();
    if (size < 4)
        return MidiFault::NotMidi;
    if (isId(data, "RIFF") && (!findRmidPayload(data, size) || size < 4))
        return MidiFault::NotMidi;
    if (!isId(data, "MThd"))
        return MidiFault::NotMidi;

    Collected out{sequence.events, sequence.sysexData, keep == MidiRead::Whole, {}, {}};
    if (out.keepEvents)
        sequence.events.reserve(size / leastEventBytes);
    Timing timing;
    bool partial = false;
    const MidiFault fault = readSmf(data, size, out, timing, partial);
    if (fault != MidiFault::None && !(partial && out.playable > 0)) {
        sequence = MidiSequence();
        return fault;
    }

    const auto byTick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
    if (!std::is_sorted(sequence.events.begin(), sequence.events.end(), byTick))
        sequence.events = mergeTracks(sequence.events, out.trackStarts);
    else if (out.someDropped)
        std::erase_if(sequence.events, [](const MidiEvent& event) { return event.status == 0; });

    // The tempo map: the exact start of each segment is microseconds * denominator + remainder,
    // which fits 128 bits; starts past the largest 64-bit time are held at that time.
    sequence.denominator_ = timing.denominator;
    sequence.tempoMap_.push_back({0, 0, 0, timing.numerator});
    if (timing.followsTempo) {
        std::stable_sort(out.tempos.begin(), out.tempos.end(), byTick);
        const u128 denominator = timing.denominator;
        const u128 saturated = u128{maxU64} * denominator;
        for (const TempoChange& change : out.tempos) {
            MidiSequence::TempoSegment& last = sequence.tempoMap_.back();
            if (change.tick == last.tick) {
                last.numerator = change.microsecondsPerQuarter;
                continue;
            }
            if (change.microsecondsPerQuarter == last.numerator)
                continue;
            const u128 start = std::min(u128{last.microseconds} * denominator + last.remainder +
                                            u128{change.tick - last.tick} * last.numerator,
                                        saturated);
            const bool atEnd = start == saturated;
            sequence.tempoMap_.push_back(
                {change.tick, atEnd ? maxU64 : static_cast<std::uint64_t>(start / denominator),
                 atEnd ? 0 : static_cast<std::uint32_t>(start % denominator), change.microsecondsPerQuarter});
        }
    }

    sequence.lengthTicks_ = out.lengthTicks;
    for (MidiEvent& event : sequence.events)
        event.microseconds = sequence.ticksToMicroseconds(event.tick);
    return MidiFault::None;
}

MidiFault readMidiBytes(const char* path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error); // fails unless a regular file
    if (error)
        return MidiFault::NotMidi;
    if (size > maxFileBytes)
        return MidiFault::TooLarge;
    bytes.resize(static_cast<std::size_t>(size));
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        bytes.clear();
        return MidiFault::NotMidi;
    }
    return MidiFault::None;
}

MidiFault readMidiFile(const char* path, MidiSequence& sequence) {
    sequence = MidiSequence();
    std::vector<std::uint8_t> bytes;
    if (MidiFault fault = readMidiBytes(path, bytes); fault != MidiFault::None)
        return fault;
    return readMidiFile(bytes.data(), bytes.size(), sequence);
}

std::uint64_t MidiSequence::ticksToMicroseconds(std::uint64_t tick) const {
    if (tempoMap_.empty())
        return 0;
    const auto segment =
        std::prev(std::upper_bound(tempoMap_.begin(), tempoMap_.end(), tick,
                                   [](std::uint64_t t, const TempoSegment& s) { return t < s.tick; }));
    const u128 exact = u128{segment->remainder} + u128{tick - segment->tick} * segment->numerator;
    const u128 microseconds = segment->microseconds + exact / denominator_;
    return microseconds > maxU64 ? maxU64 : static_cast<std::uint64_t>(microseconds);
}

std::uint32_t MidiSequence::ticksToMilliseconds(std::uint64_t tick) const {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ticksToMicroseconds(tick) / 1000, maxU32));
}

std::uint64_t MidiSequence::millisecondsToTicks(std::uint32_t ms) const {
    if (tempoMap_.empty() || ms == 0)
        return 0;
    // The first tick whose exact time, times the denominator, reaches the target's. The segment it
    // lies in is the last one starting before the target.
    const u128 target = u128{ms} * 1000 * denominator_;
    const auto startOf = [this](const TempoSegment& s) {
        return u128{s.microseconds} * denominator_ + s.remainder;
    };
    const TempoSegment& segment = *std::prev(std::partition_point(
        tempoMap_.begin(), tempoMap_.end(), [&](const TempoSegment& s) { return startOf(s) < target; }));
    if (segment.numerator == 0)
        return maxU64; // time stands still from here on
    const u128 ticks = (target - startOf(segment) + segment.numerator - 1) / segment.numerator;
    return ticks > maxU64 - segment.tick ? maxU64 : segment.tick + static_cast<std::uint64_t>(ticks);
}

} // namespace mci
