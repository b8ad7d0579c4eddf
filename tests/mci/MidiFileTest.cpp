// The MIDI file reader: small files built byte by byte here, read from memory and from disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

#include "MidiBuilder.h"
#include "mci/sequencer/MidiFile.h"

namespace {

using namespace midibuild;

// A format 0 file at 96 ticks a quarter note, with one track holding these events.
Bytes smf0(std::initializer_list<Bytes> events) {
    // Without a tempo event a quarter note lasts 500000 us, so a tick lasts 500000 / 96 = 5208.33
    // us. Expected times are cut to whole microseconds: tick 10 comes to 52083.
    return smf(0, 96, {track(events)});
}

// A RIFF chunk: little-endian length, odd sizes padded to even.
Bytes riffChunk(const std::string& id, const Bytes& body) {
    // The length field counts the body without its padding: "odd" is announced as 3 bytes and
    // followed by one zero byte, 12 bytes with the chunk's header.
    Bytes bytes = cat({text(id), littleEndian32(body.size()), body});
    if (body.size() % 2)
        bytes.push_back(0);
    return bytes;
}

Bytes riff(const std::string& type, std::initializer_list<Bytes> chunks) {
    // The RIFF length covers the four letters of the type and the chunks with their padding, but
    // not the eight bytes of "RIFF" and the length itself.
    const Bytes body = cat({text(type), cat(chunks)});
    return cat({text("RIFF"), littleEndian32(body.size()), body});
}

// An RMID file with an odd-sized chunk ahead of the data, so that its padding byte must be skipped.
Bytes rmidAfterAListChunk(const Bytes& smfFile) {
    // A reader that moved on by the announced 3 bytes alone would look for the "data" chunk one
    // byte too early.
    return riff("RMID", {riffChunk("LIST", text("odd")), riffChunk("data", smfFile)});
}

// An event as a test expects it, with its bytes spelled out. Events read from a file and expected
// ones are both turned into text through this type, so they compare the same way.
struct Event {
    std::uint64_t tick;
    std::uint64_t microseconds;
    Bytes message; // status and data bytes, or F0 followed by the SysEx bytes kept
};

// Gives one line an event, such as "tick 480 at 500000 us: 80 3C 00", so that a failed comparison
// can be read as MIDI bytes.
std::string describe(const Event& event) {
    std::string s =
        "tick " + std::to_string(event.tick) + " at " + std::to_string(event.microseconds) + " us:";
    // Room for a space, two hex digits and the terminating zero.
    char hex[4];
    for (std::uint8_t byte : event.message) {
        std::snprintf(hex, sizeof hex, " %02X", byte);
        s += hex;
    }
    return s;
}

std::vector<std::string> describe(const mci::MidiSequence& sequence) {
    std::vector<std::string> lines;
    for (const mci::MidiEvent& e : sequence.events) {
        Bytes message{e.status};
        if (e.status == 0xF0) {
            // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
            // value. The sum is made in 64 bits so that a large offset cannot wrap round and pass
            // the check.
            EXPECT_LE(std::uint64_t{e.sysexOffset} + e.sysexLength, sequence.sysexData.size());
            const auto begin = sequence.sysexData.begin() + e.sysexOffset;
            message.insert(message.end(), begin, begin + e.sysexLength);
        } else {
            message.push_back(e.data1);
            // Statuses C0 to DF (program change and channel pressure) carry one data byte, and the
            // mask takes both groups to C0: D1 & E0 = C0, while E1 & E0 = E0. For these the unused
            // second byte must be 0.
            if ((e.status & 0xE0) != 0xC0)
                message.push_back(e.data2);
            else
                EXPECT_EQ(e.data2, 0);
        }
        lines.push_back(describe(Event{e.tick, e.microseconds, message}));
    }
    return lines;
}

std::vector<std::string> describe(const std::vector<Event>& events) {
    std::vector<std::string> lines;
    for (const Event& e : events)
        lines.push_back(describe(e));
    return lines;
}

// A file that must be read without a fault, and what must come out of it. The length is given
// apart from the events because an end-of-track event may lie later than the last event kept.
struct ReadCase {
    const char* name;
    Bytes file;
    std::vector<Event> events;
    std::uint64_t lengthTicks;
    std::uint64_t lengthMicroseconds;
};

// 480 ticks at 500000 us a quarter, then 480 at 250000: 500 ms and 250 ms.
Bytes tempoChangeMidFile() {
    return smf(0, 480,
               {track({tempo(0, 500000), at(0, {0x90, 60, 100}), at(480, {0x80, 60, 0}), tempo(0, 250000),
                       at(0, {0x90, 62, 100}), at(480, {0x80, 62, 0}), endOfTrack(0)})});
}

// The two tempo events do not appear here: they change the times of what follows and are not kept
// as events. The second one falls on tick 480 and so leaves that tick's own time at 500000 us.
const std::vector<Event> tempoChangeMidFileEvents = {{0, 0, {0x90, 60, 100}},
                                                     {480, 500000, {0x80, 60, 0}},
                                                     {480, 500000, {0x90, 62, 100}},
                                                     {960, 750000, {0x80, 62, 0}}};

// Two tracks with two notes on each of many ticks: on each tick the first track's notes come first.
ReadCase manyEventsOnTheSameTicks() {
    Bytes first, second;
    std::vector<Event> merged;
    for (std::uint8_t key = 0; key < 40; key += 2) {
        // Keys 0, 4, 8 and so on move 96 ticks ahead, and the keys between them (2, 6, 10) stay on
        // the same tick. So each track has a pair of notes on each of the ticks 96, 192 up to 960.
        const std::uint32_t delta = key % 4 ? 0 : 96;
        first = cat({first, at(delta, {0x90, key, 1})});
        second = cat({second, at(delta, {0x91, key, 2})});
    }
    for (std::uint8_t key = 0; key < 40; key += 4) {
        // Rebuilds the tick from the key: key 8 belongs to the third pair, at tick 96 * 3 = 288. A
        // tick that is a multiple of 96 is a whole number of quarter notes, so its time is exact.
        const std::uint64_t tick = 96 * (key / 4 + 1);
        const std::uint64_t microseconds = 500000 * (key / 4 + 1);
        for (const Bytes& message : {Bytes{0x90, key, 1}, Bytes{0x90, std::uint8_t(key + 2), 1},
                                     Bytes{0x91, key, 2}, Bytes{0x91, std::uint8_t(key + 2), 2}})
            merged.push_back({tick, microseconds, message});
    }
    // Neither track has an end-of-track event, so the length is that of the last notes: ten
    // quarter notes, 960 ticks or 5000000 us.
    return {"ManyEventsOnTheSameTicksKeepTrackOrder",
            smf(1, 96, {chunk("MTrk", first), chunk("MTrk", second)}), merged, 960, 5000000};
}

// Three tracks whose events interleave unevenly: the third starts earliest, the second holds a
// SysEx message cut off by the next (dropped) between two of its own, and on shared ticks the
// tracks keep their file order, each track its own order.
ReadCase threeTracksInterleaved() {
    const Bytes first = cat({at(10, {0x90, 1, 1}), at(0, {0x90, 2, 1}), at(20, {0x80, 1, 0}), endOfTrack(0)});
    // The first SysEx packet does not end in F7, and a new F0 packet follows it instead of a
    // continuation, so its 7E 01 must be dropped. The second is whole and leaves F0 7F at tick 10.
    const Bytes second =
        cat({at(10, {0x91, 3, 2}), at(0, {0xF0, 0x02, 0x7E, 0x01}), at(0, {0xF0, 0x02, 0x7F, 0xF7}),
             at(20, {0x81, 3, 0}), at(0, {0x91, 4, 2}), endOfTrack(5)});
    const Bytes third = cat({at(0, {0x92, 5, 3}), at(10, {0x92, 6, 3}), at(25, {0x82, 5, 0}), endOfTrack(0)});
    // Multiplies before it divides, so that the time is rounded down once: tick 10 gives 52083,
    // where 10 times a rounded 5208 would give 52080.
    const auto us = [](std::uint64_t tick) { return tick * 500000 / 96; };
    // On tick 10 the order is two events of the first track, two of the second and one of the
    // third, although the third track was the first to have an event.
    const std::vector<Event> merged = {
        {0, us(0), {0x92, 5, 3}},   {10, us(10), {0x90, 1, 1}}, {10, us(10), {0x90, 2, 1}},
        {10, us(10), {0x91, 3, 2}}, {10, us(10), {0xF0, 0x7F}}, {10, us(10), {0x92, 6, 3}},
        {30, us(30), {0x80, 1, 0}}, {30, us(30), {0x81, 3, 0}}, {30, us(30), {0x91, 4, 2}},
        {35, us(35), {0x82, 5, 0}},
    };
    // Tick 35 is reached twice: by the second track's end-of-track event (30 + 5) and by the third
    // track's last event (10 + 25). The length is the latest end among the tracks.
    return {"ThreeTracksInterleaveInFileOrder",
            smf(1, 96, {chunk("MTrk", first), chunk("MTrk", second), chunk("MTrk", third)}), merged, 35,
            us(35)};
}

// Each case gives a whole file, its events in playing order, and its length in ticks and in
// microseconds. A length may exceed the last event, as in the format 1 merge, where the third
// track ends 96 ticks after its last note: 288 instead of 192.
std::vector<ReadCase> readCases() {
    // A SysEx message split into packets keeps the tick of its first packet: the one begun at tick
    // 10 and finished at tick 20 is listed before the note at tick 15. An F7 packet with no
    // message open adds nothing, unless its bytes start with F0. In the SMPTE cases the division's
    // high byte is a negative frame rate and its low byte the ticks a frame: E7 28 is 25 frames of
    // 40 ticks, so tick 1500 falls at 1500000 us whatever the tempo events say.
    return {
        manyEventsOnTheSameTicks(),
        threeTracksInterleaved(),
        {"TempoChangeMidFile", tempoChangeMidFile(), tempoChangeMidFileEvents, 960, 750000},
        {"RmidAroundTheSameFile", rmidAfterAListChunk(tempoChangeMidFile()), tempoChangeMidFileEvents, 960,
         750000},
        {"Format1MergesTracksKeepingTrackOrderOnEqualTicks",
         smf(1, 96,
             {track({tempo(0, 1000000), tempo(96, 500000), endOfTrack(0)}),
              track({at(0, {0xC0, 5}), at(96, {0x90, 60, 100}), at(96, {0x80, 60, 64}), endOfTrack(0)}),
              track({at(96, {0x91, 64, 100}), at(96, {0x81, 64, 0}), endOfTrack(96)})}),
         {{0, 0, {0xC0, 5}},
          {96, 1000000, {0x90, 60, 100}},
          {96, 1000000, {0x91, 64, 100}},
          {192, 1500000, {0x80, 60, 64}},
          {192, 1500000, {0x81, 64, 0}}},
         288,
         2000000},
        {"TempoChangesFromAllTracksApplyInTickOrder",
         smf(1, 96,
             {track({at(0, {0x90, 60, 100}), at(96, {0x90, 62, 100}), at(96, {0x90, 64, 100}),
                     tempo(0, 1000000), at(96, {0x90, 65, 100}), endOfTrack(0)}),
              track({tempo(96, 250000), endOfTrack(0)})}),
         {{0, 0, {0x90, 60, 100}},
          {96, 500000, {0x90, 62, 100}},
          {192, 750000, {0x90, 64, 100}},
          {288, 1750000, {0x90, 65, 100}}},
         288,
         1750000},
        {"RunningStatusAndOneDataByteMessages",
         smf0({at(0, {0x90, 60, 100}), at(0, {62, 100}), at(10, {64, 0}), at(0, {0xC1, 5}), at(0, {6}),
               at(0, {0xD1, 0x40}), at(0, {0x41}), at(0, {0xE1, 0x00, 0x40}), at(96, {0x7F, 0x7F}),
               endOfTrack(0)}),
         {{0, 0, {0x90, 60, 100}},
          {0, 0, {0x90, 62, 100}},
          {10, 52083, {0x90, 64, 0}}, // velocity 0 stays a note-on
          {10, 52083, {0xC1, 5}},
          {10, 52083, {0xC1, 6}},
          {10, 52083, {0xD1, 0x40}},
          {10, 52083, {0xD1, 0x41}},
          {10, 52083, {0xE1, 0x00, 0x40}},
          {106, 552083, {0xE1, 0x7F, 0x7F}}},
         106,
         552083},
        {"SysexKeptWithoutItsFramingBytesAndJoinedAcrossPackets",
         smf0({at(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), at(10, {0xF0, 0x03, 0x43, 0x10, 0x4C}),
               at(5, {0x90, 60, 1}), at(5, {0xF7, 0x04, 0x00, 0x00, 0x7E, 0xF7}), at(0, {0xF7, 0x01, 0xF8}),
               at(0, {0xF7, 0x06, 0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}), endOfTrack(0)}),
         {{0, 0, {0xF0, 0x7E, 0x7F, 0x09, 0x01}},
          {10, 52083, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E}},
          {15, 78125, {0x90, 60, 1}},
          {20, 104166, {0xF0, 0x41, 0x10, 0x42, 0x12}}},
         20,
         104166},
        {"UnfinishedSysexIsDropped",
         smf(1, 96,
             {track({at(0, {0xF0, 0x02, 0x01, 0x02}), at(0, {0xF0, 0x02, 0x03, 0xF7}),
                     at(0, {0xF0, 0x01, 0x04}), endOfTrack(5)}),
              track({at(1, {0xF0, 0x02, 0x05, 0xF7}), at(1, {0xF7, 0x02, 0xF0, 0x06})}),
              track({at(2, {0x90, 60, 100}), at(0, {0xF0, 0x02, 0x07, 0xF7})})}),
         {{0, 0, {0xF0, 0x03}},
          {1, 5208, {0xF0, 0x05}},
          {2, 10416, {0x90, 60, 100}},
          {2, 10416, {0xF0, 0x07}}},
         5,
         26041},
        {"SmpteDivisionIgnoresTempo", // 25 frames of 40 ticks a second: a tick a millisecond
         smf(0, 0xE728,
             {track({tempo(0, 250000), at(0, {0x90, 60, 100}), at(1000, {0x80, 60, 0}), tempo(0, 1000000),
                     at(500, {0x90, 62, 100}), endOfTrack(0)})}),
         {{0, 0, {0x90, 60, 100}}, {1000, 1000000, {0x80, 60, 0}}, {1500, 1500000, {0x90, 62, 100}}},
         1500,
         1500000},
        {"SmpteDropFrameRate", // 30000/1001 frames of 100 ticks a second: 3000 ticks in 1.001 s
         smf(0, 0xE364, {track({at(1, {0x90, 60, 100}), at(2999, {0x80, 60, 0}), endOfTrack(0)})}),
         {{1, 333, {0x90, 60, 100}}, {3000, 1001000, {0x80, 60, 0}}},
         3000,
         1001000},
        {"LongerHeaderUnknownChunksAndBytesAfterEndOfTrackAreSkipped",
         cat({chunk("MThd", {0, 1, 0, 2, 0, 96, 0xAB, 0xCD}), chunk("XFIH", {1, 2, 3, 4, 5}),
              track({at(0, {0x90, 60, 100}), endOfTrack(0), {0xF1, 0xF2}}), chunk("MTrk", {}),
              chunk("junk", {}), text("trailing")}),
         {{0, 0, {0x90, 60, 100}}},
         0,
         0},
        // As forgiving as files in the wild need.
        {"RunningStatusGoesOnOverMetaAndSysexEvents",
         smf0({at(0, {0x90, 60, 100}), at(0, {0xFF, 0x01, 0x01, 'a'}), at(10, {62, 100}),
               at(0, {0xF0, 0x01, 0xF7}), at(10, {64, 100}), endOfTrack(0)}),
         {{0, 0, {0x90, 60, 100}},
          {10, 52083, {0x90, 62, 100}},
          {10, 52083, {0xF0}},
          {20, 104166, {0x90, 64, 100}}},
         20,
         104166},
        {"SystemCommonAndRealTimeBytesAreSkippedByTheirLengths",
         smf0({at(0, {0x90, 60, 100}), at(0, {0xF8}), at(0, {0xF1, 0x10}), at(0, {0xF2, 0x01, 0x02}),
               at(0, {0xF3, 0x05}), at(0, {0xF6}), at(0, {0xF4}), at(0, {0xF5}), at(0, {0xF9}), at(0, {0xFD}),
               at(0, {0xFE}), at(5, {62, 100}), endOfTrack(0)}),
         {{0, 0, {0x90, 60, 100}}, {5, 26041, {0x90, 62, 100}}},
         5,
         26041},
        {"AFileCutInsideItsLastEventPlaysWhatIsWhole",
         cat({header(0, 1, 96), text("MTrk"), bigEndian(100, 4), at(0, {0x90, 60, 100}),
              at(96, {0x80, 60, 0}), at(96, {0x90, 62})}),
         {{0, 0, {0x90, 60, 100}}, {96, 500000, {0x80, 60, 0}}},
         96,
         500000},
        {"FewerTracksThanTheHeaderAnnouncesPlayTheOnesThere",
         cat({header(1, 3, 96), track({at(0, {0x90, 60, 100}), at(48, {0x80, 60, 0}), endOfTrack(0)})}),
         {{0, 0, {0x90, 60, 100}}, {48, 250000, {0x80, 60, 0}}},
         48,
         250000},
        {"Format2TracksPlayOneAfterAnother",
         smf(2, 96,
             {track({at(0, {0x90, 60, 100}), at(96, {0x80, 60, 0}), endOfTrack(0)}),
              track({tempo(0, 250000), at(0, {0x90, 62, 100}), at(96, {0x80, 62, 0}), endOfTrack(0)})}),
         {{0, 0, {0x90, 60, 100}},
          {96, 500000, {0x80, 60, 0}},
          {96, 500000, {0x90, 62, 100}},
          {192, 750000, {0x80, 62, 0}}},
         192,
         750000},
        {"TrackWithoutEndOfTrackEndsAtItsLastEvent",
         smf(1, 96, {track({endOfTrack(100)}), track({at(0, {0x90, 60, 100}), at(300, {0x80, 60, 0})})}),
         {{0, 0, {0x90, 60, 100}}, {300, 1562500, {0x80, 60, 0}}},
         300,
         1562500},
    };
}

class MidiFileReads : public testing::TestWithParam<ReadCase> {};

// Reads each file twice, once in full and once for its timing alone, and holds both to the same
// length.
TEST_P(MidiFileReads, EventsTimesAndLength) {
    const ReadCase& c = GetParam();
    mci::MidiSequence sequence;
    ASSERT_EQ(mci::readMidiFile(c.file.data(), c.file.size(), sequence), mci::MidiFault::None);
    EXPECT_EQ(describe(sequence), describe(c.events));
    EXPECT_EQ(sequence.lengthTicks(), c.lengthTicks);
    EXPECT_EQ(sequence.lengthMicroseconds(), c.lengthMicroseconds);
    // Milliseconds are the microseconds rounded down: 552083 us is 552 ms.
    EXPECT_EQ(sequence.lengthMilliseconds(), c.lengthMicroseconds / 1000);

    mci::MidiSequence timing;
    // TimingOnly must leave the event list empty but still take into account whatever bears on the
    // length: tempo events, end-of-track events and the ticks of the last events.
    ASSERT_EQ(mci::readMidiFile(c.file.data(), c.file.size(), timing, mci::MidiRead::TimingOnly),
              mci::MidiFault::None);
    EXPECT_TRUE(timing.events.empty());
    EXPECT_EQ(timing.lengthMicroseconds(), c.lengthMicroseconds) << "the timing alone gives the same length";
}

// The case names become part of the test names, so gtest needs them to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, MidiFileReads, testing::ValuesIn(readCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that must be refused, and the fault it must be refused with.
struct FaultCase {
    const char* name;
    Bytes file;
    mci::MidiFault fault;
};

// Overwrites the length field of the chunk that starts at trackOffset, four bytes in, after the
// chunk's name. The body stays as it is, so the length no longer matches it. Offset 0 is the
// header chunk; 14 is the first track, after a header of 8 + 6 bytes. The file is taken by value,
// so the caller's copy is left alone.
Bytes withTrackLength(Bytes file, std::size_t trackOffset, std::uint32_t length) {
    const Bytes field = bigEndian(length, 4);
    std::copy(field.begin(), field.end(), file.begin() + trackOffset + 4);
    return file;
}

std::vector<FaultCase> faultCases() {
    using mci::MidiFault;
    // A sound file of 34 bytes: 14 of header, 8 of track header, and three events of 4 bytes each.
    // Cut to 10 bytes it ends inside the header chunk; cut to 24 it ends two bytes into its first
    // note, with nothing whole to play.
    const Bytes good = smf0({at(0, {0x90, 60, 100}), at(96, {0x80, 60, 0}), endOfTrack(0)});
    // Some of these faults differ from files that are read in one point only. A track whose
    // announced length runs past the end of the file is a fault when it holds no whole playable
    // event, as is a missing track when those present hold none; with a note to play, both are
    // read. An event cut inside a track of honest length is a fault even after a whole note. A
    // quantity of five bytes is a BadEvent, not a cut, because the bytes are there but a MIDI
    // quantity has at most four.
    return {
        {"Empty", {}, MidiFault::NotMidi},
        {"Garbage", text("This is plainly not a MIDI file."), MidiFault::NotMidi},
        {"RiffWave", riff("WAVE", {riffChunk("fmt ", Bytes(16)), riffChunk("data", good)}),
         MidiFault::NotMidi},
        {"RmidWithoutDataChunk", riff("RMID", {riffChunk("LIST", text("info"))}), MidiFault::NotMidi},
        {"RmidDataThatIsNotMidi", rmid(text("not MIDI")), MidiFault::NotMidi},
        {"RmidAroundAFileCutBeforeItsFirstNote", rmid(Bytes(good.begin(), good.begin() + 24)),
         MidiFault::TrackPastEnd},
        {"CutHeader", Bytes(good.begin(), good.begin() + 10), MidiFault::CutHeader},
        {"HeaderLongerThanTheFile", withTrackLength(good, 0, 1000), MidiFault::CutHeader},
        {"HeaderShorterThanSixBytes", cat({chunk("MThd", {0, 0, 0, 1}), track({endOfTrack(0)})}),
         MidiFault::BadHeader},
        {"Format3", smf(3, 96, {track({endOfTrack(0)})}), MidiFault::BadHeader},
        {"SmpteUnknownFrameRate", smf(0, 0xE928, {track({endOfTrack(0)})}), MidiFault::BadHeader},
        {"DivisionZero", smf(0, 0, {track({endOfTrack(0)})}), MidiFault::ZeroDivision},
        {"SmpteZeroTicksPerFrame", smf(0, 0xE700, {track({endOfTrack(0)})}), MidiFault::ZeroDivision},
        {"TrackLengthPastEndWithNothingPlayable", withTrackLength(smf0({tempo(0, 400000)}), 14, 1000),
         MidiFault::TrackPastEnd},
        {"UnknownChunkPastEnd", cat({header(0, 1, 96), text("XFIH"), bigEndian(100, 4), {1, 2}}),
         MidiFault::CutTrack},
        {"FewerTracksThanTheHeaderClaims", cat({header(1, 2, 96), track({endOfTrack(0)})}),
         MidiFault::CutTrack},
        {"HeaderClaims65535TracksWithOne", cat({header(1, 65535, 96), track({endOfTrack(0)})}),
         MidiFault::CutTrack},
        {"ChunkHeaderCutAfterTheTracks", cat({header(1, 2, 96), track({endOfTrack(0)}), text("MTr")}),
         MidiFault::CutTrack},
        {"EventCutInsideTrack", smf0({at(0, {0x90, 60})}), MidiFault::CutTrack},
        {"DeltaTimeWithoutEvent", smf0({at(0, {0x90, 60, 100}), {0x10}}), MidiFault::CutTrack},
        {"QuantityCutInsideTrack", smf0({at(0, {0x90, 60, 100}), {0x81}}), MidiFault::CutTrack},
        {"MetaTypeMissing", smf0({at(0, {0xFF})}), MidiFault::CutTrack},
        {"MetaLengthPastTrackEnd", smf0({at(0, {0xFF, 0x01, 0x10, 'a'})}), MidiFault::CutTrack},
        {"SysexLengthPastTrackEnd", smf0({at(0, {0xF0, 0x10, 0x01})}), MidiFault::CutTrack},
        {"FiveByteQuantityAsDeltaTime", smf0({{0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100}}),
         MidiFault::BadEvent},
        {"FiveByteQuantityAsMetaLength", smf0({at(0, {0xFF, 0x01, 0x81, 0x80, 0x80, 0x80, 0x00})}),
         MidiFault::BadEvent},
        {"DataByteWithoutStatus", smf0({at(0, {60, 100})}), MidiFault::BadEvent},
        {"DataByteAfterMetaEventWithoutRunningStatus", smf0({at(0, {0xFF, 0x01, 0x00}), at(0, {62, 100})}),
         MidiFault::BadEvent},
        {"DataByteAfterSysexWithoutRunningStatus", smf0({at(0, {0xF0, 0x01, 0xF7}), at(0, {62, 100})}),
         MidiFault::BadEvent},
        {"StatusByteWhereADataByteBelongs", smf0({at(0, {0x90, 60, 0x80, 0x40})}), MidiFault::BadEvent},
        {"SystemCommonMessageCutInsideItsTrack", smf0({at(0, {0x90, 60, 100}), at(0, {0xF2, 0x01})}),
         MidiFault::CutTrack},
        {"SystemCommonDataByteThatIsAStatus", smf0({at(0, {0x90, 60, 100}), at(0, {0xF1, 0x90})}),
         MidiFault::BadEvent},
    };
}

class MidiFileFaults : public testing::TestWithParam<FaultCase> {};

// The sequence is first filled from a sound file, because a reader that merely returned early on a
// fault would pass the checks for emptiness on a fresh sequence.
TEST_P(MidiFileFaults, AreReportedAndLeaveTheSequenceEmpty) {
    const FaultCase& c = GetParam();
    const Bytes earlier = tempoChangeMidFile();
    mci::MidiSequence sequence;
    ASSERT_EQ(mci::readMidiFile(earlier.data(), earlier.size(), sequence), mci::MidiFault::None);
    EXPECT_EQ(mci::readMidiFile(c.file.data(), c.file.size(), sequence), c.fault);
    EXPECT_TRUE(sequence.events.empty());
    EXPECT_TRUE(sequence.sysexData.empty());
    EXPECT_EQ(sequence.lengthMicroseconds(), 0u);
    // Faults inside events must be found here too, so the timing read has to check the events it
    // does not keep.
    EXPECT_EQ(mci::readMidiFile(c.file.data(), c.file.size(), sequence, mci::MidiRead::TimingOnly), c.fault)
        << "the timing alone finds the same fault";
}

INSTANTIATE_TEST_SUITE_P(Files, MidiFileFaults, testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// 96 ticks at 500000 us a quarter (5208.33 us a tick), then 300000 (3125 us a tick).
mci::MidiSequence tempoChangeAtTick96() {
    // The end of the track lies at tick 496: 96 ticks take 500 ms and 400 more take 400 * 3.125 =
    // 1250 ms, so the length is 1750 ms.
    const Bytes file = smf0({tempo(96, 300000), endOfTrack(400)});
    mci::MidiSequence sequence;
    EXPECT_EQ(mci::readMidiFile(file.data(), file.size(), sequence), mci::MidiFault::None);
    return sequence;
}

TEST(MidiSequenceTime, MillisecondsGiveTheFirstTickAtOrAfterThem) {
    const mci::MidiSequence sequence = tempoChangeAtTick96();
    EXPECT_EQ(sequence.millisecondsToTicks(0), 0u);
    // Tick 0 lies before 1 ms, so the answer is rounded up to tick 1, at 5208 us.
    EXPECT_EQ(sequence.millisecondsToTicks(1), 1u);
    EXPECT_EQ(sequence.millisecondsToTicks(500), 96u);
    EXPECT_EQ(sequence.millisecondsToTicks(501), 97u); // 503.125 ms
    EXPECT_EQ(sequence.millisecondsToTicks(1750), 496u);
    // Runs past the sequence's end at 1750 ms: the conversion goes on at the last tempo, which
    // puts 2000 ms at tick 576.
    for (std::uint32_t ms = 0; ms <= 2000; ++ms) {
        const std::uint64_t tick = sequence.millisecondsToTicks(ms);
        // Together the two checks allow a single answer: the tick found is not before the time
        // asked for, and the tick ahead of it is. Tick 0 has no tick ahead of it to check.
        EXPECT_GE(sequence.ticksToMicroseconds(tick), ms * 1000ull) << ms;
        if (tick > 0) {
            EXPECT_LT(sequence.ticksToMicroseconds(tick - 1), ms * 1000ull) << ms;
        }
    }
}

TEST(MidiSequenceTime, TicksRoundTripThroughMilliseconds) {
    const mci::MidiSequence sequence = tempoChangeAtTick96();
    // Tick 95 falls at 494791 us, rounded down to 494 ms.
    EXPECT_EQ(sequence.ticksToMilliseconds(95), 494u);
    EXPECT_EQ(sequence.ticksToMilliseconds(97), 503u);
    for (std::uint64_t tick = 0; tick <= 600; ++tick) {
        const std::uint32_t ms = sequence.ticksToMilliseconds(tick);
        EXPECT_EQ(ms, sequence.ticksToMicroseconds(tick) / 1000) << tick;
        // Rounding down puts ms at or before the tick's own time, so going back must not land on a
        // later tick. One millisecond more lies after the tick, so it must land on a later one:
        // tick 95 gives 494 ms, and 495 ms gives tick 96.
        EXPECT_LE(sequence.millisecondsToTicks(ms), tick) << tick;
        EXPECT_GE(sequence.millisecondsToTicks(ms + 1), tick + 1) << tick;
    }
}

TEST(MidiSequenceTime, ManyTempoChangesDoNotAddUpRoundingErrors) {
    // Three ticks a quarter note: a tick lasts 333333.33 us at 1000000 and 666666.67 us at 2000000.
    std::vector<std::uint32_t> tempos;
    Bytes events;
    // Puts a tempo event on each of the ticks 0 to 299, so that each tick has a tempo of its own
    // and a reader that rounds at each change has 300 chances to go wrong.
    for (int tick = 0; tick < 300; ++tick) {
        tempos.push_back(tick % 2 ? 2000000 : 1000000);
        events = cat({events, tempo(tick ? 1 : 0, tempos.back())});
    }
    const Bytes file = smf(0, 3, {chunk("MTrk", cat({events, endOfTrack(1)}))});
    mci::MidiSequence sequence;
    ASSERT_EQ(mci::readMidiFile(file.data(), file.size(), sequence), mci::MidiFault::None);
    // The sum of the tempos is the exact time in thirds of a microsecond, so dividing at the end
    // rounds once. Tick 2 is (1000000 + 2000000) / 3 = 1000000 us, where adding the rounded 333333
    // and 666666 would give 999999.
    std::uint64_t exactTimesThree = 0;
    for (std::uint64_t tick = 0; tick <= 300; ++tick) {
        EXPECT_EQ(sequence.ticksToMicroseconds(tick), exactTimesThree / 3) << tick;
        // Tick 300 is the end of the track and has no tempo in the list.
        if (tick < 300)
            exactTimesThree += tempos[tick];
    }
    // 150 pairs of ticks of 1000000 us each.
    EXPECT_EQ(sequence.lengthMicroseconds(), 150000000u);
}

TEST(MidiSequenceTime, HugeTimesSaturateInsteadOfWrapping) {
    // The longest deltas at the slowest tempo and one tick a quarter note: 2^28 ticks of 16.7 s each,
    // so the 64-bit microsecond count overflows after about 4100 of them.
    Bytes events = tempo(0, 0xFFFFFF);
    // 0x0FFFFFFF is the largest delta time that four bytes of seven bits can hold.
    const Bytes event = at(0x0FFFFFFF, {0x90, 60, 100});
    for (int i = 0; i < 5000; ++i)
        events.insert(events.end(), event.begin(), event.end());
    const Bytes file = smf(0, 1, {chunk("MTrk", events)});
    mci::MidiSequence sequence;
    ASSERT_EQ(mci::readMidiFile(file.data(), file.size(), sequence), mci::MidiFault::None);
    ASSERT_EQ(sequence.events.size(), 5000u);
    // One delta takes about 2^52 us, which still fits, so the first event's time must be exact and
    // not already at the limit.
    EXPECT_EQ(sequence.events[0].microseconds, std::uint64_t{0x0FFFFFFF} * 0xFFFFFF);
    // A count that wrapped round would show as a time smaller than the one before it.
    for (std::size_t i = 1; i < sequence.events.size(); ++i)
        ASSERT_LE(sequence.events[i - 1].microseconds, sequence.events[i].microseconds) << i;
    EXPECT_EQ(sequence.events.back().microseconds, std::numeric_limits<std::uint64_t>::max());
    // Ticks do not saturate here: 5000 deltas come to about 1.3 * 10^12, far below the 64-bit
    // limit, so the count stays exact while the times stop at theirs.
    EXPECT_EQ(sequence.lengthTicks(), 5000ull * 0x0FFFFFFF);
    EXPECT_EQ(sequence.lengthMilliseconds(), std::numeric_limits<std::uint32_t>::max());
    const std::uint32_t lastMs = std::numeric_limits<std::uint32_t>::max();
    // The largest 32-bit millisecond count must still convert: 4294967295 ms is a little more than
    // 256000 ticks of 16777215 us, so the first tick at or after it is 256001.
    EXPECT_GE(sequence.ticksToMicroseconds(sequence.millisecondsToTicks(lastMs)), lastMs * 1000ull);
}

// Gives each test a folder of its own, removed with its contents after the test, for the reader
// that takes a path instead of bytes.
class MidiFileOnDisk : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "midi-test-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the six X's, so it needs the
        // string's own writable buffer, and the name can be copied only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path path = folder_ / name;
        // The stream is a temporary, destroyed at the end of this statement. The file is therefore
        // flushed and closed before its path is returned and read.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }

    std::filesystem::path folder_;
};

TEST_F(MidiFileOnDisk, ReadsAsFromMemory) {
    const Bytes file = rmidAfterAListChunk(tempoChangeMidFile());
    mci::MidiSequence sequence;
    // The string returned by write lives until the end of the whole expression, so its c_str()
    // stays valid during the read.
    ASSERT_EQ(mci::readMidiFile(write("song.rmi", file).c_str(), sequence), mci::MidiFault::None);
    EXPECT_EQ(describe(sequence), describe(tempoChangeMidFileEvents));
    EXPECT_EQ(sequence.lengthMilliseconds(), 750u);
}

TEST_F(MidiFileOnDisk, WhatCannotBeReadIsNotMidi) {
    mci::MidiSequence sequence;
    EXPECT_EQ(mci::readMidiFile((folder_ / "missing.mid").c_str(), sequence), mci::MidiFault::NotMidi);
    // A folder exists but holds no bytes to read as a file; it must give the same fault as a
    // missing path.
    EXPECT_EQ(mci::readMidiFile(folder_.c_str(), sequence), mci::MidiFault::NotMidi);
}

TEST_F(MidiFileOnDisk, FilesOver64MegabytesAreTooLarge) {
    const std::string path = write("huge.mid", tempoChangeMidFile());
    // Growing the file keeps its start and fills the rest with zeros, so it is still a sound MIDI
    // file and its size is the one reason to refuse it.
    std::filesystem::resize_file(path, (8u << 20) + 1); // sparse: costs no disk space
    mci::MidiSequence sequence;
    EXPECT_EQ(mci::readMidiFile(path.c_str(), sequence), mci::MidiFault::TooLarge);
    // One byte less, exactly 8 << 20 = 8388608 bytes, must be accepted. The zeros after the one
    // track announced must neither cause a fault nor add events.
    std::filesystem::resize_file(path, 8u << 20);
    EXPECT_EQ(mci::readMidiFile(path.c_str(), sequence), mci::MidiFault::None);
    EXPECT_EQ(sequence.events.size(), tempoChangeMidFileEvents.size());
}

} // namespace
