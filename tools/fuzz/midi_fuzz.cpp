// libFuzzer target of the MIDI file reader. Besides the sanitizers' checks, a file that reads
// without a fault must give a sequence that holds together: events in time order with the times
// the tempo map gives, SysEx bytes inside the buffer, valid data bytes, and conversions between
// milliseconds and ticks that agree with each other. Built and run by run-midi-fuzz.sh.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "mci/sequencer/MidiFile.h"

namespace {

void checkTimes(const mci::MidiSequence& sequence, std::uint32_t ms) {
    const std::uint64_t tick = sequence.millisecondsToTicks(ms);
    const std::uint64_t target = std::uint64_t{ms} * 1000;
    if (tick != UINT64_MAX)
        require(sequence.ticksToMicroseconds(tick) >= target, "millisecondsToTicks lands before the time");
    if (tick > 0)
        require(sequence.ticksToMicroseconds(tick - 1) < target, "millisecondsToTicks is not the first tick");
}

void checkSequence(const mci::MidiSequence& sequence) {
    const mci::MidiEvent* previous = nullptr;
    for (const mci::MidiEvent& event : sequence.events) {
        require((event.status >= 0x80 && event.status <= 0xEF) || event.status == 0xF0, "status");
        if (event.status == 0xF0)
            require(std::uint64_t{event.sysexOffset} + event.sysexLength <= sequence.sysexData.size(),
                    "SysEx bytes outside the buffer");
        else
            require(event.data1 < 0x80 && event.data2 < 0x80, "data byte");
        require(event.microseconds == sequence.ticksToMicroseconds(event.tick), "event time");
        require(event.tick <= sequence.lengthTicks(), "event after the end");
        if (previous)
            require(previous->tick <= event.tick && previous->microseconds <= event.microseconds, "order");
        previous = &event;
    }
    require(sequence.lengthMilliseconds() ==
                std::min<std::uint64_t>(sequence.lengthMicroseconds() / 1000, UINT32_MAX),
            "length in milliseconds");
    const std::uint32_t length = sequence.lengthMilliseconds();
    for (std::uint32_t ms : {0u, 1u, length / 3, length / 2, length, length + 1, UINT32_MAX})
        checkTimes(sequence, ms);
    for (std::uint64_t tick : {std::uint64_t{0}, sequence.lengthTicks() / 2, sequence.lengthTicks()}) {
        const std::uint32_t ms = sequence.ticksToMilliseconds(tick);
        require(sequence.millisecondsToTicks(ms) <= tick, "ticks to milliseconds and back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mci::MidiSequence sequence;
    const mci::MidiFault fault = mci::readMidiFile(data, size, sequence);
    if (fault == mci::MidiFault::None)
        checkSequence(sequence);
    else
        require(sequence.events.empty() && sequence.sysexData.empty(), "sequence left after a fault");
    return 0;
}
