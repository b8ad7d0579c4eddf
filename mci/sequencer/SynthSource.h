// A source that plays a MIDI sequence on a synthesizer: the sequence's events are sent to the
// synthesizer at their frames while it renders, so the rendering, and with it the position, is
// timed by the frames played. Seeking resets the synthesizer (sounding notes stop) and replays
// the programs, controllers, pitch bends and SysEx messages before the new position, so that the
// music goes on there with the instruments and settings it has at that point. The synthesizer
// plays at about a CD's loudness, with the peaks of dense passages limited below full scale.
//
// The open reads only the file's timing (MidiRead::TimingOnly), which the length needs; the events
// are read from the file's bytes on the worker, before the first run, while the synthesizer loads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mci/pipeline/Source.h"
#include "mci/sequencer/MidiFile.h"
#include "mci/sequencer/PeakLimiter.h"
#include "mci/sequencer/SoundFontSynth.h"

namespace mci {

class SynthSource : public Source {
  public:
    // Stereo float frames at rate; the length is the timing's, in whole milliseconds, rounded up
    // to a frame. The events of `file` (whose timing that is) are read and the synthesizer taken
    // when the first run is prepared.
    SynthSource(const MidiSequence& timing, std::vector<std::uint8_t> file, PendingSynth synth, int rate);

    AudioFormat format() const override { return {rate_, 2, SampleType::Float32}; }
    MCIERROR prepare() override;
    std::uint64_t frameCount() const override { return frames_; }
    bool seek(std::uint64_t frame) override;
    std::size_t read(std::byte* out, std::size_t frames) override;

  private:
    std::uint64_t frameOf(const MidiEvent& event) const;
    void send(const MidiEvent& event) const;
    void sendDueEvents();

    MidiSequence sequence_;          // the events, once read
    std::vector<std::uint8_t> file_; // until they are read
    PendingSynth pending_;
    SynthLease synth_;
    int rate_;
    PeakLimiter limiter_;
    std::uint64_t frames_;
    std::uint64_t cursor_ = 0;  // next frame to render
    std::size_t nextEvent_ = 0; // first event not yet sent
};

} // namespace mci
