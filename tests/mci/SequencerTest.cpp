// The MIDI sequencer: the synthesizer source on its own (timing, seeking, the state replayed after
// a seek), and the "sequencer" device through SDL's disk driver.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "MciFixture.h"
#include "MidiBuilder.h"
#include "mci/sequencer/SynthSource.h"

namespace {

using namespace midibuild;
using namespace mci;

constexpr int rate = 44100;

// 480 ticks a quarter at 120 beats a minute: a tick is 1/960 s.
Bytes note(std::uint32_t delta, std::uint8_t key, std::uint32_t length) {
    return cat({at(delta, {0x90, key, 100}), at(length, {0x80, key, 0})});
}

// Silence until 0.5 s, then one note to the end at 1 s, on the piano.
Bytes pianoAtHalfASecond() {
    return smf(0, 480, {track({note(480, 72, 480), endOfTrack(0)})});
}

// The same with a volume change and a program change at the start: the note plays at volume 20
// on a flute.
Bytes quietFluteAtHalfASecond() {
    return smf(0, 480, {track({at(0, {0xB0, 7, 20}), at(0, {0xC0, 73}), note(480, 72, 480), endOfTrack(0)})});
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A source as the open makes it: from the file's timing, its events read when it is prepared.
SynthSource sourceOf(const Bytes& file) {
    MidiSequence timing;
    EXPECT_EQ(readMidiFile(file.data(), file.size(), timing, MidiRead::TimingOnly), MidiFault::None);
    EXPECT_TRUE(timing.events.empty());
    PendingSynth synth;
    EXPECT_EQ(PendingSynth::start(rate, synth), 0u);
    SynthSource source(timing, std::vector<std::uint8_t>(file.begin(), file.end()), std::move(synth), rate);
    EXPECT_EQ(source.prepare(), 0u);
    return source;
}

std::vector<float> render(SynthSource& source, std::size_t frames) {
    std::vector<float> samples(2 * frames);
    samples.resize(2 * source.read(reinterpret_cast<std::byte*>(samples.data()), frames));
    return samples;
}

// The first frame louder than a whisper, or the frame count when none is.
std::size_t firstAudibleFrame(const std::vector<float>& samples) {
    const auto loud =
        std::find_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 1e-3f; });
    return static_cast<std::size_t>(loud - samples.begin()) / 2;
}

double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += double{s} * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(SynthSource, EventsSoundAtTheirFramesFromTheStartAndAfterASeek) {
    SynthSource source = sourceOf(pianoAtHalfASecond());
    EXPECT_EQ(source.frameCount(), static_cast<std::uint64_t>(rate)); // 1000 ms
    struct Case {
        std::uint64_t seekTo;
        std::size_t audibleFrom; // frames after the seek
    };
    for (const Case& c : {Case{0, rate / 2}, Case{rate / 4, rate / 4}, Case{rate / 2, 0}}) {
        SCOPED_TRACE(c.seekTo);
        ASSERT_TRUE(source.seek(c.seekTo));
        const std::vector<float> samples = render(source, rate / 2 + 4410);
        const std::size_t audible = firstAudibleFrame(samples);
        // The synthesizer applies events at the start of its 64-frame blocks; a note takes a few
        // more frames to rise above a whisper.
        EXPECT_GE(audible + 64, c.audibleFrom);
        EXPECT_LE(audible, c.audibleFrom + 441);
    }
}

TEST(SynthSource, ASeekReplaysTheProgramsAndControllersBeforeIt) {
    SynthSource source = sourceOf(quietFluteAtHalfASecond());
    ASSERT_TRUE(source.seek(0));
    std::vector<float> straight = render(source, rate);
    straight.erase(straight.begin(), straight.begin() + rate); // from 0.5 s on (two samples a frame)
    ASSERT_TRUE(source.seek(rate / 2));
    const std::vector<float> afterSeek = render(source, rate / 2);

    // The same note at full volume is much louder: what the seek skipped must not be lost.
    SynthSource loud = sourceOf(smf(0, 480, {track({at(0, {0xC0, 73}), note(480, 72, 480), endOfTrack(0)})}));
    ASSERT_TRUE(loud.seek(rate / 2));
    const std::vector<float> fullVolume = render(loud, rate / 2);

    ASSERT_GT(rms(straight), 0.0);
    EXPECT_NEAR(rms(afterSeek) / rms(straight), 1.0, 0.2);
    EXPECT_GT(rms(fullVolume), 3 * rms(afterSeek));
}

// Files in the wild: a format 2 file whose second pattern holds the note, after a first one of
// half a second, and a note given by running status after a meta event. Each sounds where it must.
TEST(SynthSource, ForgivenFilesSoundTheirNotesWhereTheyBelong) {
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"format 2",
         smf(2, 480,
             {track({at(480, {0xB0, 7, 100}), endOfTrack(0)}), track({note(0, 72, 480), endOfTrack(0)})})},
        {"running status after a meta event",
         smf(0, 480,
             {track({at(0, {0x90, 10, 1}), at(480, {0xFF, 0x01, 0x01, 'a'}), at(0, {72, 100}),
                     at(480, {72, 0}), endOfTrack(0)})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SynthSource source = sourceOf(c.file);
        ASSERT_TRUE(source.seek(0));
        const std::vector<float> samples = render(source, rate);
        // Before the note: at most what rings on of an earlier test's reverb, far below the note.
        const std::vector<float> before(samples.begin(), samples.begin() + rate * 9 / 10);
        const std::vector<float> after(samples.begin() + rate, samples.end());
        EXPECT_GT(rms(after), 10 * rms(before)) << "the note does not sound from half a second on";
    }
}

TEST(SynthSource, ReadStopsAtTheLengthAndASeekPastItFails) {
    SynthSource source = sourceOf(quietFluteAtHalfASecond());
    ASSERT_TRUE(source.seek(rate - 100));
    EXPECT_EQ(render(source, 1000).size(), 200u);
    EXPECT_TRUE(render(source, 1000).empty());
    EXPECT_FALSE(source.seek(rate + 1));
}

class SequencerDevice : public MciTest {
  protected:
    // A three-second piece: a note every quarter second on a piano.
    void openScale(const std::string& name = "scale.mid", Bytes (*wrap)(const Bytes&) = nullptr) {
        Bytes events = at(0, {0xC0, 0});
        for (int i = 0; i < 12; ++i)
            events = cat({events, note(0, static_cast<std::uint8_t>(60 + i), 240)});
        Bytes file = smf(0, 480, {track({events, endOfTrack(0)})});
        const std::string path = dir.file(name);
        writeBytes(path, wrap ? wrap(file) : file);
        ASSERT_EQ(open(path), 0u);
    }
    // The stereo float frames the disk driver wrote that are not silent.
    std::size_t audibleFrames() const {
        const std::vector<std::byte> bytes = output();
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        std::size_t audible = 0;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
            audible += std::fabs(samples[i]) > 1e-3f || std::fabs(samples[i + 1]) > 1e-3f;
        return audible;
    }
};

TEST_F(SequencerDevice, OpensMidAndRmiFilesByExtensionWithTheirLength) {
    for (const char* name : {"scale.mid", "scale.RMI"}) {
        SCOPED_TRACE(name);
        openScale(name, std::string(name).ends_with("RMI") ? &rmid : nullptr);
        EXPECT_EQ(status(MCI_STATUS_LENGTH), 3000u);
        EXPECT_EQ(status(MCI_STATUS_POSITION), 0u);
        EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
        ASSERT_EQ(close(id), 0u);
        opened.clear();
    }
}

TEST_F(SequencerDevice, PlaysToTheEndOfTheTempoMapAndStopsThere) {
    openScale();
    ASSERT_EQ(play(MCI_WAIT), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 3000u);
    EXPECT_GT(audibleFrames(), static_cast<std::size_t>(2 * rate)) << "the notes were heard";
}

TEST_F(SequencerDevice, PlayFromToAndSeeksLandWhereAsked) {
    openScale();
    ASSERT_EQ(play(MCI_WAIT | MCI_FROM | MCI_TO, 500, 700), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 700u);
    const std::size_t heard = audibleFrames();
    EXPECT_GT(heard, static_cast<std::size_t>(rate / 10));
    EXPECT_LE(heard, static_cast<std::size_t>(rate / 5) + 2048) << "no more than the 200 ms asked for";

    // Several seeks in quick succession while playing: the last one counts.
    ASSERT_EQ(play(0), 0u);
    for (std::uint32_t to : {2500u, 100u, 2900u, 1200u})
        ASSERT_EQ(seek(MCI_TO, to), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 1200u);
    ASSERT_EQ(play(MCI_WAIT | MCI_TO, 0, 1500), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 1500u);
    ASSERT_EQ(seek(MCI_SEEK_TO_END), 0u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), 3000u);
    EXPECT_EQ(seek(MCI_TO, 3001), MCIERR_OUTOFRANGE);
}

TEST_F(SequencerDevice, PauseHoldsThePositionAndResumeGoesOn) {
    setenv("SDL_AUDIODRIVER", "dummy", 1); // in real time, so that the pause comes mid-piece
    openScale();
    ASSERT_EQ(play(0), 0u);
    ASSERT_TRUE(waitUntil([this] { return status(MCI_STATUS_POSITION) >= 200; }, 10));
    ASSERT_EQ(send(MCI_PAUSE), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_PAUSE);
    const std::uint32_t pausedAt = status(MCI_STATUS_POSITION);
    EXPECT_LT(pausedAt, 3000u);
    EXPECT_EQ(status(MCI_STATUS_POSITION), pausedAt);
    ASSERT_EQ(send(MCI_RESUME), 0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    EXPECT_TRUE(waitUntil([&] { return status(MCI_STATUS_POSITION) > pausedAt + 100; }, 10));
    ASSERT_EQ(send(MCI_STOP), 0u);
}

TEST_F(SequencerDevice, TheSoundFontIsLoadedOncePerProcess) {
    const std::string copy = dir.file("font.sf2");
    std::filesystem::copy_file(findSoundFont(), copy);
    setenv("MCI_SOUNDFONT", copy.c_str(), 1);
    const std::size_t threads = threadCount();
    openScale();
    ASSERT_EQ(play(MCI_WAIT | MCI_TO, 0, 100), 0u);
    ASSERT_EQ(close(id), 0u);
    opened.clear();
    // The closed device's worker gives the synthesizer back on its way out.
    ASSERT_TRUE(waitUntil([&] { return threadCount() <= threads; }, 5))
        << "the closed device's worker goes on";
    // Reopening takes the synthesizer kept with the SoundFont already loaded: the file is not
    // read again, so spoiling it now changes nothing.
    writeBytes(copy, text("not a SoundFont"));
    openScale();
    ASSERT_EQ(play(MCI_WAIT | MCI_TO, 0, 500), 0u);
    EXPECT_GT(audibleFrames(), 0u);
    unsetenv("MCI_SOUNDFONT");
}

// A SoundFont that is missing fails the open; one that cannot be loaded is found out on the
// stream's worker, which loads it, and fails the first play.
TEST_F(SequencerDevice, WithoutAUsableSoundFontTheOpenOrThePlayFails) {
    const std::string spoiled = dir.file("spoiled.sf2");
    writeBytes(spoiled, text("RIFF and nothing else"));
    const std::string midi = dir.file("tune.mid");
    writeBytes(midi, smf(0, 480, {track({note(0, 60, 480), endOfTrack(0)})}));
    struct Case {
        std::string soundFont;
        MCIERROR error;
    };
    for (const Case& c :
         {Case{dir.file("missing.sf2"), MCIERR_NO_SOUNDFONT}, Case{spoiled, MCIERR_BAD_SOUNDFONT}}) {
        SCOPED_TRACE(c.soundFont);
        setenv("MCI_SOUNDFONT", c.soundFont.c_str(), 1);
        if (c.error == MCIERR_NO_SOUNDFONT) {
            EXPECT_EQ(open(midi), c.error);
        } else {
            ASSERT_EQ(open(midi), 0u);
            EXPECT_EQ(play(MCI_WAIT), c.error);
            EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_STOP);
            EXPECT_EQ(status(MCI_STATUS_POSITION), 0u);
        }
        char text[200] = "";
        EXPECT_TRUE(mciGetErrorStringA(c.error, text, sizeof text));
        EXPECT_NE(std::string(text).find("SoundFont"), std::string::npos) << text;
    }
    unsetenv("MCI_SOUNDFONT");
}

} // namespace

namespace {

// A melody of single notes on the piano at a player's usual touch, 120 beats a minute.
Bytes melody() {
    Bytes events;
    for (std::uint8_t key : {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65})
        events = cat({events, note(0, key, 480)});
    return smf(0, 480, {track({events, endOfTrack(0)})});
}

double peakDbfs(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return 20 * std::log10(std::max(peak, 1e-9f));
}

// A General MIDI file sounds about as loud as a CD: a single melody line peaks between -12 and
// -3 dBFS, and a dense piece on all sixteen channels never reaches full scale.
TEST(SynthSource, AMelodySoundsAtCdLoudnessAndADensePieceDoesNotClip) {
    SynthSource single = sourceOf(melody());
    const double melodyPeak = peakDbfs(render(single, single.frameCount()));
    EXPECT_GE(melodyPeak, -12.0) << "the melody is far quieter than a CD";
    EXPECT_LE(melodyPeak, -3.0) << "the melody is louder than a CD's usual peaks";

    SynthSource dense = sourceOf(densePiece(6, 16));
    const double densePeak = peakDbfs(render(dense, dense.frameCount()));
    EXPECT_LT(densePeak, 0.0) << "full scale or more: the dense piece clips";
}

// The memory the process has locked (VmLck in /proc/self/status), in kB.
long lockedKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmLck:", 0) == 0)
            return std::stol(line.substr(6));
    ADD_FAILURE() << "no VmLck in /proc/self/status";
    return -1;
}

// The synthesizers are kept for the life of the process, idle or not: the SoundFont's samples stay
// in ordinary memory, which the system may reclaim, rather than pinned (FluidSynth's default
// where the process may lock that much).
TEST(SynthSource, TheSoundFontsSamplesAreNotPinnedInMemory) {
    SynthSource source = sourceOf(melody());
    EXPECT_GT(rms(render(source, rate)), 0.0);
    EXPECT_EQ(lockedKilobytes(), 0);
}

} // namespace
