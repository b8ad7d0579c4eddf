// Reads a Standard MIDI File (formats 0, 1 and 2, bare or wrapped in a RIFF RMID file) completely
// into memory before anything plays: every track is checked, the tracks are merged into one
// time-ordered list of channel messages and SysEx messages (a format 2 file's tracks one after
// another), and the tempo changes become a tempo map that turns ticks into microseconds exactly,
// with integer arithmetic only.
//
// As forgiving as the files in the wild need, and no more: running status goes on over meta and
// SysEx events (a data byte after one with no running status before it is still an error),
// system common and real-time bytes in a track are skipped by their lengths, and a file cut short
// (a track that runs past the end of the file, fewer tracks than the header announces) plays what
// was read whole before the cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mci {

// One event of the merged, time-ordered sequence.
struct MidiEvent {
    std::uint64_t microseconds = 0; // from the start, tempo map applied
    std::uint64_t tick = 0;
    std::uint8_t status = 0; // a channel message 0x80..0xEF, or 0xF0 for a SysEx message
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    // For 0xF0: the message bytes in MidiSequence::sysexData, without the leading F0 and without the
    // trailing F7, which is the form fluid_synth_sysex takes.
    std::uint32_t sysexOffset = 0;
    std::uint32_t sysexLength = 0;
};

enum class MidiFault {
    None,
    NotMidi,
    CutHeader,
    BadHeader,
    ZeroDivision,
    CutTrack,
    TrackPastEnd,
    BadEvent,
    TooLarge
};

class MidiSequence;

// What a read keeps: the whole sequence, or its timing alone (the tempo map and the length, no
// event): all an open needs to answer, read in a pass that allocates next to nothing. Both check
// the whole file and find the same faults.
enum class MidiRead { Whole, TimingOnly };

// Checks and reads a whole file held in memory. On any fault the sequence is left empty. A file cut
// short is refused (CutTrack, TrackPastEnd) only when nothing playable was read before the cut.
MidiFault readMidiFile(const std::uint8_t* data, std::size_t size, MidiSequence& sequence,
                       MidiRead keep = MidiRead::Whole);

// The bytes of the regular file at path. Files over 8 MB are refused as TooLarge; a file that
// cannot be read (missing, a folder, a device) is NotMidi.
MidiFault readMidiBytes(const char* path, std::vector<std::uint8_t>& bytes);

// readMidiBytes, then the whole file.
MidiFault readMidiFile(const char* path, MidiSequence& sequence);

class MidiSequence {
  public:
    // Channel messages and SysEx messages only: tempo changes went into the tempo map and End of
    // Track into the length; other meta events are dropped. Sorted by tick, and events on the same
    // tick keep their file order (track by track, then their order within the track).
    std::vector<MidiEvent> events;
    std::vector<std::uint8_t> sysexData;

    // The tick of the latest event or End of Track over all tracks.
    std::uint64_t lengthTicks() const { return lengthTicks_; }
    std::uint64_t lengthMicroseconds() const { return ticksToMicroseconds(lengthTicks_); }
    std::uint32_t lengthMilliseconds() const { return ticksToMilliseconds(lengthTicks_); }

    // Time of a tick from the start, rounded down; saturates instead of wrapping.
    std::uint64_t ticksToMicroseconds(std::uint64_t tick) const;
    std::uint32_t ticksToMilliseconds(std::uint64_t tick) const;
    // The first tick whose time is at or after ms; the largest tick if no tick ever gets there.
    std::uint64_t millisecondsToTicks(std::uint32_t ms) const;

  private:
    friend MidiFault readMidiFile(const std::uint8_t* data, std::size_t size, MidiSequence& sequence,
                                  MidiRead keep);

    // From tick on, each tick lasts numerator / denominator_ microseconds. The start of the segment
    // is kept exactly: microseconds + remainder / denominator_.
    struct TempoSegment {
        std::uint64_t tick = 0;
        std::uint64_t microseconds = 0;
        std::uint32_t remainder = 0;
        std::uint32_t numerator = 0;
    };

    std::vector<TempoSegment> tempoMap_; // sorted by tick, the first at tick 0; empty when nothing was read
    std::uint32_t denominator_ = 1;
    std::uint64_t lengthTicks_ = 0;
};

} // namespace mci
