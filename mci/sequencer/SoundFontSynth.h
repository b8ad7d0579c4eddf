// The synthesizers of the sequencer: FluidSynth used as a renderer only, with the General MIDI
// SoundFont loaded. Loading a SoundFont is the slow part of opening a MIDI file, so a synthesizer
// that a closed device gives back is kept for the next open instead of being deleted: reopening a
// file costs no reload. Any number of devices may hold a synthesizer at once.
#pragma once

#include <fluidsynth.h>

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

// Takes a synthesizer rendering at rate frames a second with the SoundFont loaded, silent and
// reset. Fails with MCIERR_NO_SOUNDFONT when no SoundFont is found and MCIERR_BAD_SOUNDFONT when
// it cannot be loaded.
MCIERROR takeSynth(int rate, SynthLease& lease);

} // namespace mci
