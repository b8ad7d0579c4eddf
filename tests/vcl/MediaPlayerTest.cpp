// TMediaPlayer over the real mci layer, playing files through SDL's disk driver.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "DiscImage.h"
#include "TestAudio.h"
#include "vcl/MediaPlayer.h"

namespace {

// Plays real files and disc images through TMediaPlayer and checks three things: what the player
// reports, what SDL wrote out, and whether the device is still held. Each test gets its own
// directory, a short WAV file and a player that is set to that file but not yet open. A test sets
// DeviceType and FileName first and then calls Open; for a disc, MCI_CDAUDIO_DEVICE must name the
// image before that. played() turns SDL's output file back into runs of frame numbers, and
// waveDeviceFree() probes the device with an open of its own.
class MediaPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        // These settings belong to the whole process and must stand before a device is opened. The
        // disk driver writes the sound to a file, and a delay of 0 lets it write without waiting
        // in real time.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        setenv("SDL_DISKAUDIOFILE", dir.file("output.raw").c_str(), 1);
        shortFile = dir.file("short.wav");
        writePatternWav(shortFile, 3203); // 400 ms
        player.FileName = shortFile;
    }
    // True when a device can be opened on the file for this program alone, that is when no
    // other open of the waveform device is left.
    bool waveDeviceFree() {
        MCI_OPEN_PARMSA parms;
        parms.lpstrElementName = shortFile.c_str();
        // Opened without the shareable flag, so the call fails while another open of the device is
        // left. A result other than 0 is an error code.
        if (mciSendCommandA(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT,
                            reinterpret_cast<std::uintptr_t>(&parms)))
            return false;
        // The probe has to close its own device, or the next probe and the player would find it
        // taken.
        return mciSendCommandA(parms.wDeviceID, MCI_CLOSE, MCI_WAIT, 0) == 0;
    }
    void waitWhilePlaying() {
        // The wait has a limit, so a player that never finishes fails the test instead of hanging
        // it; it is then stopped so that the rest of the test can go on.
        if (!waitUntil([this] { return player.Mode() != mpPlaying; }, 30)) {
            ADD_FAILURE() << "still playing after 30 s";
            player.Stop();
        }
    }
    std::string played() const { return describeRuns(patternFramesIn(readFile(dir.file("output.raw")))); }

    // Members are destroyed in reverse order, so the player goes first and closes its device while
    // the directory is still there.
    TempDir dir;
    std::string shortFile;
    TMediaPlayer player{nullptr};
};

// Gives the text that the mci layer has for a code, or an empty string for a code it does not
// know.
std::string errorText(MCIERROR code) {
    char text[256];
    return mciGetErrorStringA(code, text, sizeof text) ? text : "";
}

TEST_F(MediaPlayerTest, OperationsThatNeedADeviceRaiseWithoutOne) {
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"Play", [&] { player.Play(); }},
        {"Pause", [&] { player.Pause(); }},
        {"Stop", [&] { player.Stop(); }},
        {"Next", [&] { player.Next(); }},
        {"Previous", [&] { player.Previous(); }},
        {"Eject", [&] { player.Eject(); }},
        {"Rewind", [&] { player.Rewind(); }},
        {"Length", [&] { player.Length(); }},
        {"Tracks", [&] { player.Tracks(); }},
        {"TrackLength", [&] { player.TrackLength(1); }},
        {"Mode", [&] { player.Mode(); }},
        {"TimeFormat", [&] { player.TimeFormat(); }},
        {"SetPosition", [&] { player.SetPosition(0); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        try {
            operation();
            ADD_FAILURE() << "did not raise";
        } catch (const EMCIDeviceError& error) {
            EXPECT_EQ(error.Message(), "No MCI device open");
        }
    }
    // Close, SetTimeFormat and Position do not raise without a device: the code is left in Error()
    // and the position reads as 0.
    EXPECT_NO_THROW(player.Close());
    EXPECT_NO_THROW(player.SetTimeFormat(tfMilliseconds));
    EXPECT_EQ(player.Error(), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(player.Position(), 0u);
}

TEST_F(MediaPlayerTest, AFailedOpenRaisesTheMciTextAndLeavesNoDeviceOpen) {
    struct Case {
        TMPDeviceTypes type;
        const char* file;
        MCIERROR error;
    };
    // No short.xyz is written, yet the expected error is about the extension, so that is looked at
    // before the file.
    const Case cases[] = {
        {dtAutoSelect, "missing.wav", MCIERR_FILE_NOT_FOUND},
        {dtAutoSelect, "short.xyz", MCIERR_EXTENSION_NOT_FOUND},
        {dtCDAudio, "", MCIERR_CD_NOT_A_DRIVE},
        {dtVCR, "short.wav", MCIERR_DEVICE_NOT_INSTALLED},
    };
    // The CD device opens the drive the platform setting names, never a file: here a WAV file.
    setenv("MCI_CDAUDIO_DEVICE", shortFile.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        player.DeviceType = dtAutoSelect;
        player.FileName = shortFile;
        // Every row starts from a good open, so the failing Open below has an earlier device to
        // give up.
        ASSERT_NO_THROW(player.Open());
        player.DeviceType = c.type;
        player.FileName = dir.file(c.file);
        try {
            player.Open();
            ADD_FAILURE() << "did not raise";
        } catch (const EMCIDeviceError& error) {
            EXPECT_EQ(error.Message(), errorText(c.error));
        }
        EXPECT_EQ(player.Error(), c.error);
        // The id is back to 0, and the probe shows that the device opened at the start of the row
        // was closed too, not just forgotten.
        EXPECT_EQ(player.DeviceID(), 0);
        EXPECT_TRUE(waveDeviceFree());
    }
    // The setting outlives the test, so it is taken away before another test can open a CD device.
    unsetenv("MCI_CDAUDIO_DEVICE");
}

TEST_F(MediaPlayerTest, AnOpenFileIsOneTrackInMillisecondsThatCannotEject) {
    player.Open();
    EXPECT_NE(player.DeviceID(), 0);
    EXPECT_FALSE(player.CanEject());
    EXPECT_EQ(player.Tracks(), 1u);
    EXPECT_EQ(player.Length(), 400u);
    EXPECT_EQ(player.TrackLength(1), 400u);
    EXPECT_EQ(player.TimeFormat(), tfMilliseconds);
    EXPECT_EQ(player.Mode(), mpStopped);
    player.Eject(); // does nothing: the device cannot eject
    EXPECT_EQ(player.Mode(), mpStopped);
    EXPECT_FALSE(waveDeviceFree()); // opened for this player alone
}

TEST_F(MediaPlayerTest, MciErrorsAfterOpeningAreKeptNotRaised) {
    player.Open();
    // A file has no tracks to count by, so the format is refused. The code is kept in Error() and
    // the format stays at milliseconds, as the last line checks.
    EXPECT_NO_THROW(player.SetTimeFormat(tfTMSF));
    EXPECT_EQ(player.Error(), MCIERR_BAD_TIME_FORMAT);
    EXPECT_NO_THROW(player.TrackLength(2));
    EXPECT_EQ(player.Error(), MCIERR_OUTOFRANGE);
    EXPECT_EQ(player.TimeFormat(), tfMilliseconds);
}

TEST_F(MediaPlayerTest, NextAndPreviousOnAFileSeekToItsEndAndStart) {
    player.Open();
    player.SetPosition(120);
    EXPECT_EQ(player.Position(), 120u);
    // With a single track there is no next one to go to, so the position moves from 120 to the end
    // at 400, and Previous takes it back to 0.
    player.Next();
    EXPECT_EQ(player.Position(), 400u);
    player.Previous();
    EXPECT_EQ(player.Position(), 0u);
    EXPECT_EQ(player.Mode(), mpStopped);
}

TEST_F(MediaPlayerTest, PlayAtTheEndStartsAgainFromTheBeginningOnlyWithAutoRewind) {
    for (bool autoRewind : {true, false}) {
        SCOPED_TRACE(autoRewind);
        player.AutoRewind = autoRewind;
        // In the second round the player is still open from the first, so this Open starts afresh,
        // and Next then puts it at the end again.
        player.Open();
        player.Next();
        // Removes what the round before wrote, so that played() sees the frames of this Play
        // alone.
        std::filesystem::remove(dir.file("output.raw"));
        player.Play();
        waitWhilePlaying();
        // The run is written with its end left out: 0..3203 is the whole file of 3203 frames.
        // Without AutoRewind nothing is left to play at the end, so no frames come out.
        EXPECT_EQ(played(), autoRewind ? "0..3203" : "");
        EXPECT_EQ(player.Position(), 400u);
    }
}

TEST_F(MediaPlayerTest, PausePausesAPlayingDeviceAndResumesAPausedOne) {
    // Much longer than the 400 ms file, so the player is still under way when Pause is called.
    writePatternWav(dir.file("long.wav"), 60000, 1000);
    player.FileName = dir.file("long.wav");
    player.Open();
    player.Pause(); // stopped: nothing to do
    EXPECT_EQ(player.Mode(), mpStopped);
    player.Play();
    player.Pause();
    EXPECT_EQ(player.Mode(), mpPaused);
    const std::uint32_t pausedAt = player.Position();
    EXPECT_LT(pausedAt, 60000u);
    // Pause works as a switch: the second call lets the paused device play on.
    player.Pause();
    EXPECT_EQ(player.Mode(), mpPlaying);
    player.Stop();
    EXPECT_EQ(player.Mode(), mpStopped);
    // Stop keeps the position instead of going back to the start. It may equal pausedAt if hardly
    // any time has passed since the resume.
    EXPECT_GE(player.Position(), pausedAt);
}

TEST_F(MediaPlayerTest, DestroyingThePlayerOrItsOwnerClosesTheDevice) {
    auto owner = std::make_unique<TComponent>(nullptr);
    // Not deleted here: the owner deletes its components, so the pointer must not be used after
    // owner.reset().
    auto* owned = new TMediaPlayer(owner.get());
    owned->FileName = shortFile;
    owned->Open();
    ASSERT_FALSE(waveDeviceFree());
    owner.reset();
    EXPECT_TRUE(waveDeviceFree());

    // Without an owner the player's own destructor has to close the device.
    auto alone = std::make_unique<TMediaPlayer>(nullptr);
    alone->FileName = shortFile;
    alone->Open();
    ASSERT_FALSE(waveDeviceFree());
    alone.reset();
    EXPECT_TRUE(waveDeviceFree());
}

TValue ident(const char* text) {
    return {TValue::Kind::Ident, 0, text, {}};
}

TEST_F(MediaPlayerTest, TheFormDescriptionSetsItsPropertiesAndAutoOpenOpensWhenLoaded) {
    const std::pair<const char*, TValue> properties[] = {
        {"DeviceType", ident("dtWaveAudio")},
        {"FileName", {TValue::Kind::String, 0, shortFile, {}}},
        {"AutoRewind", ident("False")},
        {"Shareable", ident("True")},
        {"Visible", ident("False")},
        {"VisibleButtons", {TValue::Kind::Set, 0, "", {"btPlay", "btStop"}}},
        {"Left", {TValue::Kind::Integer, 8, "", {}}},
        {"Width", {TValue::Kind::Integer, 253, "", {}}},
        {"AutoOpen", ident("True")},
    };
    // SetUp has already set a file name; it is cleared so that the check below proves the name
    // came from the property.
    player.FileName.clear();
    for (const auto& [name, value] : properties)
        player.SetProperty(name, value);
    EXPECT_EQ(player.DeviceType, dtWaveAudio);
    EXPECT_EQ(player.FileName, shortFile);
    EXPECT_FALSE(player.AutoRewind);
    EXPECT_TRUE(player.Shareable);
    EXPECT_FALSE(player.Visible);
    EXPECT_EQ(player.VisibleButtons, (std::vector<std::string>{"btPlay", "btStop"}));
    EXPECT_EQ(player.Left + player.Width, 261);
    // Setting AutoOpen does not open anything by itself, since a description may still have
    // properties to come. The device is opened in Loaded(), once they are all set.
    EXPECT_EQ(player.DeviceID(), 0);
    player.Loaded();
    EXPECT_NE(player.DeviceID(), 0);
    EXPECT_FALSE(waveDeviceFree());

    // An unknown property and an unknown device type both raise, unlike mci errors on an open
    // device, which are only kept.
    EXPECT_THROW(player.SetProperty("Colour", ident("clRed")), EReadError);
    EXPECT_THROW(player.SetProperty("DeviceType", ident("dtTape")), EReadError);
}

} // namespace

namespace {

// Next and Previous on a CD of three 4-second tracks, in real time (SDL's dummy output), from a
// position in a track, stopped or playing.
TEST_F(MediaPlayerTest, NextAndPreviousOnACdGoByTracks) {
    // Replaces the disk driver that SetUp chose, which would run through the disc faster than real
    // time.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A CD has 75 frames a second, so 4 * 75 = 300 frames make a track of 4 seconds.
    discimage::writeDiscImage(dir.file("disc.cue"), {{4 * 75}, {4 * 75}, {4 * 75}});
    setenv("MCI_CDAUDIO_DEVICE", dir.file("disc.cue").c_str(), 1);
    player.DeviceType = dtCDAudio;
    player.FileName = "";
    player.Open();
    // The positions below are packed as track, minute, second and frame, and would mean something
    // else in another time format.
    ASSERT_EQ(player.TimeFormat(), tfTMSF);
    struct Case {
        const char* name;
        std::uint32_t from;
        bool playing;
        bool next; // else previous
        std::uint32_t to;
    };
    // Previous depends on how far into the track the disc is: at frame 40 of second 0 in track 2
    // it goes to track 1, but at second 2 it goes to the start of track 2. At either end of the
    // disc there is no track to move on to, so the current one starts again.
    const Case cases[] = {
        {"next from track 1", MCI_MAKE_TMSF(1, 0, 2, 0), false, true, MCI_MAKE_TMSF(2, 0, 0, 0)},
        {"next on the last track", MCI_MAKE_TMSF(3, 0, 1, 0), false, true, MCI_MAKE_TMSF(3, 0, 0, 0)},
        {"previous in the first second", MCI_MAKE_TMSF(2, 0, 0, 40), false, false, MCI_MAKE_TMSF(1, 0, 0, 0)},
        {"previous later in the track", MCI_MAKE_TMSF(2, 0, 2, 0), false, false, MCI_MAKE_TMSF(2, 0, 0, 0)},
        {"previous on track 1", MCI_MAKE_TMSF(1, 0, 0, 10), false, false, MCI_MAKE_TMSF(1, 0, 0, 0)},
        {"next while playing", MCI_MAKE_TMSF(1, 0, 1, 0), true, true, MCI_MAKE_TMSF(2, 0, 0, 0)},
        {"previous while playing", MCI_MAKE_TMSF(3, 0, 2, 0), true, false, MCI_MAKE_TMSF(3, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that was playing leaves the disc playing, so each row is stopped before it is put
        // at its own position.
        player.Stop();
        player.SetPosition(c.from);
        if (c.playing)
            player.Play();
        c.next ? player.Next() : player.Previous();
        if (c.playing) {
            EXPECT_EQ(player.Mode(), mpPlaying) << "a playing disc plays on from there";
            // The disc moves on between the call and this reading, so the track must match exactly
            // but the time may be up to second 1. From second 2 of track 3, that still shows that
            // Previous jumped back.
            const std::uint32_t at = player.Position();
            EXPECT_EQ(MCI_TMSF_TRACK(at), MCI_TMSF_TRACK(c.to));
            EXPECT_EQ(MCI_TMSF_MINUTE(at), 0);
            EXPECT_LE(MCI_TMSF_SECOND(at), 1);
        } else {
            EXPECT_EQ(player.Mode(), mpStopped);
            EXPECT_EQ(player.Position(), c.to);
        }
    }
    player.Close();
    unsetenv("MCI_CDAUDIO_DEVICE");
}

// A disc's titles, as the desktop's media controls show them, and the track it is in; a file has
// no titles, and asking is no failure that raises.
TEST_F(MediaPlayerTest, ADiscTellsItsTitlesAndTheTrackItIsIn) {
    discimage::writeDiscImage(dir.file("disc.cue"), {{75}, {75}});
    // Writes a new cue sheet with titles over the one just made and keeps its disc.bin. Track 2
    // starts at 00:01:00, one second in, which matches the first track of 75 frames. The stream is
    // a temporary, so the file is closed before Open reads it.
    std::ofstream(dir.file("disc.cue")) << "TITLE \"Live\"\nPERFORMER \"The Band\"\nFILE disc.bin BINARY\n"
                                           "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                           "  TRACK 02 AUDIO\n    TITLE \"Encore\"\n    INDEX 01 00:01:00\n";
    setenv("MCI_CDAUDIO_DEVICE", dir.file("disc.cue").c_str(), 1);
    player.DeviceType = dtCDAudio;
    player.FileName = "";
    player.Open();
    EXPECT_EQ(player.Title(), "Live");
    EXPECT_EQ(player.Performer(), "The Band");
    // Track 1 has no title of its own, and the disc's title is not given in its place.
    EXPECT_EQ(player.Title(1), "");
    EXPECT_EQ(player.Title(2), "Encore");
    EXPECT_EQ(player.CurrentTrack(), 1u);
    player.SetPosition(MCI_MAKE_TMSF(2, 0, 0, 10));
    EXPECT_EQ(player.CurrentTrack(), 2u);
    player.Close();
    unsetenv("MCI_CDAUDIO_DEVICE");

    player.DeviceType = dtAutoSelect;
    player.FileName = shortFile;
    player.Open();
    EXPECT_EQ(player.Title(), "");
    // A file has no titles, so the call gives an empty string and leaves this code behind without
    // raising.
    EXPECT_EQ(player.Error(), MCIERR_UNSUPPORTED_FUNCTION);
    player.Close();
}

} // namespace
