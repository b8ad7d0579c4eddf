#include "mci/sequencer/SynthSource.h"

#include <algorithm>

namespace mci {

namespace {

constexpr int synthBlockFrames = 64; // FluidSynth renders 64 frames at a time

// Events that change what a channel sounds like rather than start or stop a note: replayed
// after a seek so the synthesizer is in the state the sequence has at the new position.
bool setsChannelState(const MidiEvent& event) {
    switch (event.status & 0xF0) {
    case 0xB0: // controller
    case 0xC0: // program
    case 0xD0: // channel pressure
    case 0xE0: // pitch bend
        return true;
    }
    return event.status == 0xF0;
}

} // namespace

SynthSource::SynthSource(const MidiSequence& timing, std::vector<std::uint8_t> file, PendingSynth synth,
                         int rate)
    : file_(std::move(file)), pending_(std::move(synth)), rate_(rate), limiter_(rate_),
      frames_((std::uint64_t{timing.lengthMilliseconds()} * static_cast<std::uint64_t>(rate_) + 999) / 1000) {
}

// The file's timing was read whole at the open, so its events read without a fault.
MCIERROR SynthSource::prepare() {
    if (!file_.empty()) {
        readMidiFile(file_.data(), file_.size(), sequence_);
        file_ = {};
    }
    return synth_ ? 0 : pending_.take(synth_);
}

std::uint64_t SynthSource::frameOf(const MidiEvent& event) const {
    return event.microseconds * static_cast<std::uint64_t>(rate_) / 1000000;
}

void SynthSource::send(const MidiEvent& event) const {
    fluid_synth_t* synth = synth_->synth;
    const int channel = event.status & 0x0F;
    switch (event.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, event.data1);
        return;
    case 0x90:
        fluid_synth_noteon(synth, channel, event.data1, event.data2);
        return;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, event.data1, event.data2);
        return;
    case 0xB0:
        fluid_synth_cc(synth, channel, event.data1, event.data2);
        return;
    case 0xC0:
        fluid_synth_program_change(synth, channel, event.data1);
        return;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, event.data1);
        return;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, event.data1 | event.data2 << 7);
        return;
    }
    if (event.status == 0xF0 && event.sysexLength > 0)
        fluid_synth_sysex(synth,
                          reinterpret_cast<const char*>(sequence_.sysexData.data() + event.sysexOffset),
                          static_cast<int>(event.sysexLength), nullptr, nullptr, nullptr, 0);
}

bool SynthSource::seek(std::uint64_t frame) {
    if (frame > frames_)
        return false;
    // A system reset alone lets the sounding voices ring out in their release; silencing them
    // after it stops them at once.
    fluid_synth_system_reset(synth_->synth);
    fluid_synth_all_sounds_off(synth_->synth, -1);
    // The synthesizer renders in blocks and hands out the rest of a block rendered before the
    // reset first: render one block into nothing to drop it.
    float discarded[2 * synthBlockFrames];
    fluid_synth_write_float(synth_->synth, synthBlockFrames, discarded, 0, 2, discarded, 1, 2);
    const auto& events = sequence_.events;
    nextEvent_ = 0;
    for (; nextEvent_ < events.size() && frameOf(events[nextEvent_]) < frame; ++nextEvent_)
        if (setsChannelState(events[nextEvent_]))
            send(events[nextEvent_]);
    cursor_ = frame;
    limiter_.reset();
    return true;
}

void SynthSource::sendDueEvents() {
    const auto& events = sequence_.events;
    for (; nextEvent_ < events.size() && frameOf(events[nextEvent_]) <= cursor_; ++nextEvent_)
        send(events[nextEvent_]);
}

// Renders in stretches that end at the next event, so that every event sounds at its own frame
// (to the synthesizer's block of 64 frames).
std::size_t SynthSource::read(std::byte* out, std::size_t frames) {
    auto* samples = reinterpret_cast<float*>(out);
    const std::uint64_t end = std::min<std::uint64_t>(frames_, cursor_ + frames);
    const std::uint64_t first = cursor_;
    while (cursor_ < end) {
        sendDueEvents();
        std::uint64_t until = end;
        if (nextEvent_ < sequence_.events.size())
            until = std::min(until, std::max(frameOf(sequence_.events[nextEvent_]), cursor_ + 1));
        const int count = static_cast<int>(until - cursor_);
        float* at = samples + 2 * (cursor_ - first);
        fluid_synth_write_float(synth_->synth, count, at, 0, 2, at, 1, 2);
        limiter_.process(at, static_cast<std::size_t>(count));
        cursor_ = until;
    }
    return static_cast<std::size_t>(end - first);
}

} // namespace mci
