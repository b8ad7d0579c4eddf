/*
 * Opens a MIDI file as a single-track device. The file is checked and timed first, so a faulty one
 * never starts a SoundFont load. The source then gets the timing, the raw bytes and the pending
 * synthesizer, and reads the events only when it is prepared.
 */
#include "mci/sequencer/SequencerDevice.h"
#include "mci/ModuleDescriptor.h"

#include "mci/FileCheck.h"
#include "mci/pipeline/SingleTrackDevice.h"
#include "mci/sequencer/SynthSource.h"

namespace mci {

namespace {

// The synthesizer's rate: the sound servers' usual rate, so that no resampling follows.
constexpr int synthRate = 44100;

MCIERROR errorFor(MidiFault fault) {
    switch (fault) {
    case MidiFault::None:
        return 0;
    case MidiFault::NotMidi:
        return MCIERR_MIDI_NOT_MIDI;
    case MidiFault::CutHeader:
    case MidiFault::CutTrack:
        return MCIERR_MIDI_CUT_SHORT;
    case MidiFault::BadHeader:
        return MCIERR_MIDI_BAD_HEADER;
    case MidiFault::ZeroDivision:
        return MCIERR_MIDI_NO_TIMING;
    case MidiFault::TrackPastEnd:
        return MCIERR_MIDI_TRACK_PAST_END;
    case MidiFault::BadEvent:
        return MCIERR_MIDI_BAD_EVENT;
    case MidiFault::TooLarge:
        return MCIERR_MIDI_TOO_LARGE;
    }
    // Reached only by a value outside the enum, since the switch names every fault.
    return MCIERR_MIDI_NOT_MIDI;
}

} // namespace

MCIERROR openSequencer(const char* element, std::unique_ptr<Device>& device) {
    if (MCIERROR error = checkReadableFile(element))
        return error;
    std::vector<std::uint8_t> file;
    MidiSequence timing;
    MidiFault fault = readMidiBytes(element, file);
    if (fault == MidiFault::None)
        fault = readMidiFile(file.data(), file.size(), timing, MidiRead::TimingOnly);
    if (MCIERROR error = errorFor(fault))
        return refusalOrSystemError(element, error);
    PendingSynth synth;
    // Fails here only when no SoundFont is found; one that does not load is reported later, by the
    // source's prepare.
    if (MCIERROR error = PendingSynth::start(synthRate, synth))
        return error;
    // Assigned only once every check has passed, so a failed open leaves the caller's device
    // untouched.
    device = std::make_unique<SingleTrackDevice>(
        std::make_unique<SynthSource>(timing, std::move(file), std::move(synth), synthRate));
    return 0;
}

} // namespace mci

namespace {
const mci::DeviceOpener opener = &mci::openSequencer;
} // namespace

// The module's opener, which the device table finds through the descriptor.
MCI_MODULE(sequencer, "open", opener);
