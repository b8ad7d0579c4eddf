// The synthesizers of the sequencer: FluidSynth used as a renderer only, with the General MIDI
// SoundFont loaded. Loading a SoundFont is the slow part of a MIDI file's first play, so it runs on
// a thread of its own, and a synthesizer that a closed device gives back is kept for the next open
// instead of being deleted: reopening a file costs no reload. Any number of devices may hold a
// synthesizer at once.
#pragma once

#include <fluidsynth.h>

#include <future>
#include <memory>
#include <string>

#include "mci/mci.h"

namespace mci {

// The SoundFont the sequencer plays with: MCI_SOUNDFONT when set, else the system's General MIDI
// SoundFont. Empty when none is found.
std::string findSoundFont();

struct SoundFontSynth {
    ~SoundFontSynth();

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::string soundFont; // the file loaded
    int rate = 0;
};

// Gives a synthesizer back to the pool when its holder lets it go.
struct GiveBackSynth {
    void operator()(SoundFontSynth* synth) const;
};
using SynthLease = std::unique_ptr<SoundFontSynth, GiveBackSynth>;

// A synthesizer on its way: one given back earlier, or one whose SoundFont loads on a thread of its
// own (FluidR3 takes over a second), so that opening a MIDI file never waits for it.
class PendingSynth {
  public:
    // Finds the SoundFont and starts making a synthesizer rendering at rate frames a second with it
    // loaded, silent and reset. MCIERR_NO_SOUNDFONT at once when no SoundFont is found.
    static MCIERROR start(int rate, PendingSynth& pending);
    // Waits until the synthesizer is ready and takes it: 0, or MCIERR_BAD_SOUNDFONT when the
    // SoundFont could not be loaded. Only the first call takes it.
    MCIERROR take(SynthLease& lease);

  private:
    std::future<std::pair<MCIERROR, SynthLease>> making_;
};

} // namespace mci
