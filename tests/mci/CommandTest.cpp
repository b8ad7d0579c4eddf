// The command layer: requests on devices that are not open, flags and parameters, the status
// items and capabilities of the waveform device, error texts and the packed time values.
#include <functional>
#include <set>

#include "MciFixture.h"

namespace {

// Each test starts with one open waveform device on a freshly written tone, whose length the
// device reports as 400 ms. A fatal failure in SetUp keeps the test body from running on a device
// that did not open.
class Commands : public MciTest {
  protected:
    void SetUp() override {
        MciTest::SetUp();
        const std::string path = dir.file("tone.wav");
        writePatternWav(path, 3203);
        ASSERT_EQ(open(path), 0u);
    }
    // Passes any request's record by address, as the MCI call takes it. Nothing ties the record's
    // type to the message, so the caller must pair them; several cases below use a record that
    // does not belong to the message because the request is refused or needs no field of it.
    template <class Record> MCIERROR sendRecord(unsigned message, std::uintptr_t flags, Record& record) {
        return mciSendCommandA(id, message, flags, reinterpret_cast<std::uintptr_t>(&record));
    }
};

TEST_F(Commands, RequestsToADeviceThatIsNotOpenAreRefused) {
    // Kept to try the number again after the close: a number that was once valid must be refused
    // just as 0 is.
    const MCIDEVICEID openId = id;
    ASSERT_EQ(close(openId), 0u);
    MCI_STATUS_PARMS record; // large enough for every request's record
    record.dwItem = MCI_STATUS_MODE;
    // Ten requests on two numbers each. MCI_CLOSE is among them, so closing a device twice is an
    // error too.
    for (unsigned message : {MCI_CLOSE, MCI_PLAY, MCI_PAUSE, MCI_RESUME, MCI_STOP, MCI_SEEK, MCI_SET,
                             MCI_STATUS, MCI_GETDEVCAPS, MCI_INFO})
        for (MCIDEVICEID device : {MCIDEVICEID{0}, openId}) {
            SCOPED_TRACE(std::to_string(message) + " on " + std::to_string(device));
            EXPECT_EQ(mciSendCommandA(device, message, MCI_WAIT, reinterpret_cast<std::uintptr_t>(&record)),
                      MCIERR_INVALID_DEVICE_ID);
        }
}

TEST_F(Commands, FlagsAndParametersAreChecked) {
    MCI_SEEK_PARMS seekTo;
    MCI_STATUS_PARMS status;
    MCI_SET_PARMS set;
    MCI_GETDEVCAPS_PARMS caps;
    // A capability number the device does not know.
    caps.dwItem = 99;
    char text[16];
    MCI_INFO_PARMSA info;
    info.lpstrReturn = text;
    info.dwRetSize = sizeof text;
    // Left as constructed, with no buffer given, unlike info, so that the missing buffer is what
    // the request fails on.
    MCI_INFO_PARMSA infoWithoutBuffer;
    struct Case {
        const char* name;
        std::function<MCIERROR()> send;
        MCIERROR error;
    };
    // Each case breaks one rule and leaves the rest of the request in order, so the error shows
    // which check answered. The lambdas hold the records above by reference. The case without a
    // record calls mciSendCommandA itself, because sendRecord has an address to pass in every
    // call.
    const Case cases[] = {
        {"unknown request", [&] { return sendRecord(99, MCI_WAIT, status); }, MCIERR_UNRECOGNIZED_COMMAND},
        {"flag of another request", [&] { return sendRecord(MCI_PLAY, MCI_SEEK_TO_END, seekTo); },
         MCIERR_UNSUPPORTED_FLAG},
        {"flag of no request", [&] { return sendRecord(MCI_STOP, 1u << 30, status); },
         MCIERR_UNSUPPORTED_FLAG},
        {"two seek targets",
         [&] { return sendRecord(MCI_SEEK, MCI_SEEK_TO_START | MCI_SEEK_TO_END, seekTo); },
         MCIERR_FLAGS_NOT_COMPATIBLE},
        {"seek without target", [&] { return sendRecord(MCI_SEEK, MCI_WAIT, seekTo); },
         MCIERR_MISSING_PARAMETER},
        {"status without item", [&] { return sendRecord(MCI_STATUS, MCI_WAIT, status); },
         MCIERR_MISSING_PARAMETER},
        {"play from without record", [&] { return mciSendCommandA(id, MCI_PLAY, MCI_FROM, 0); },
         MCIERR_MISSING_PARAMETER},
        {"set without what", [&] { return sendRecord(MCI_SET, MCI_WAIT, set); }, MCIERR_MISSING_PARAMETER},
        {"door of a file", [&] { return sendRecord(MCI_SET, MCI_SET_DOOR_OPEN, set); },
         MCIERR_UNSUPPORTED_FUNCTION},
        {"unknown capability", [&] { return sendRecord(MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, caps); },
         MCIERR_UNSUPPORTED_ITEM},
        {"title and performer at once",
         [&] { return sendRecord(MCI_INFO, MCI_INFO_TITLE | MCI_INFO_PERFORMER, info); },
         MCIERR_FLAGS_NOT_COMPATIBLE},
        {"info without which text", [&] { return sendRecord(MCI_INFO, MCI_WAIT, info); },
         MCIERR_MISSING_PARAMETER},
        {"info without a buffer", [&] { return sendRecord(MCI_INFO, MCI_INFO_TITLE, infoWithoutBuffer); },
         MCIERR_MISSING_PARAMETER},
        {"title of a file", [&] { return sendRecord(MCI_INFO, MCI_INFO_TITLE, info); },
         MCIERR_UNSUPPORTED_FUNCTION},
        {"notify is accepted", [&] { return sendRecord(MCI_SEEK, MCI_NOTIFY | MCI_SEEK_TO_END, seekTo); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.send(), c.error);
    }
}

TEST_F(Commands, TheWaveformDeviceTimesInMillisecondsOnly) {
    struct Case {
        std::uint32_t format;
        MCIERROR error;
    };
    // The accepted format comes last, after three refusals.
    for (const Case& c :
         {Case{MCI_FORMAT_MSF, MCIERR_BAD_TIME_FORMAT}, Case{MCI_FORMAT_TMSF, MCIERR_BAD_TIME_FORMAT},
          Case{77, MCIERR_BAD_TIME_FORMAT}, Case{MCI_FORMAT_MILLISECONDS, 0}}) {
        SCOPED_TRACE(c.format);
        MCI_SET_PARMS set;
        set.dwTimeFormat = c.format;
        EXPECT_EQ(sendRecord(MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, set), c.error);
        // Read after each attempt: a refused format must leave the one in force as it was.
        EXPECT_EQ(status(MCI_STATUS_TIME_FORMAT), MCI_FORMAT_MILLISECONDS);
    }
}

TEST_F(Commands, TheWaveformDeviceReportsOneTrackOfTheWholeFile) {
    struct Case {
        std::uint32_t item;
        std::optional<std::uint32_t> track;
        std::uint32_t value;
    };
    const Case cases[] = {
        {MCI_STATUS_LENGTH, std::nullopt, 400},
        {MCI_STATUS_POSITION, std::nullopt, 0},
        {MCI_STATUS_MODE, std::nullopt, MCI_MODE_STOP},
        {MCI_STATUS_NUMBER_OF_TRACKS, std::nullopt, 1},
        {MCI_STATUS_CURRENT_TRACK, std::nullopt, 1},
        {MCI_STATUS_MEDIA_PRESENT, std::nullopt, 1},
        {MCI_STATUS_READY, std::nullopt, 1},
        {MCI_STATUS_LENGTH, 1, 400},
        {MCI_STATUS_POSITION, 1, 0},
    };
    // Moves the device off the start, so that a position without a track can be told from the
    // position of track 1, which is where the track begins and stays 0.
    ASSERT_EQ(seek(MCI_TO, 150), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The table holds 0 for the position without a track; here that one item is expected at
        // the 150 ms of the seek instead.
        EXPECT_EQ(status(c.item, c.track), c.item == MCI_STATUS_POSITION && !c.track ? 150 : c.value);
    }
    // The file is track 1 alone, so asking for track 2 is out of range rather than answered with
    // the file's length.
    MCI_STATUS_PARMS secondTrack;
    secondTrack.dwItem = MCI_STATUS_LENGTH;
    secondTrack.dwTrack = 2;
    EXPECT_EQ(sendRecord(MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK, secondTrack), MCIERR_OUTOFRANGE);
}

TEST_F(Commands, TheWaveformDeviceCanPlayButNotEject) {
    for (auto [item, value] :
         {std::pair{MCI_GETDEVCAPS_CAN_PLAY, 1u}, std::pair{MCI_GETDEVCAPS_CAN_EJECT, 0u}}) {
        MCI_GETDEVCAPS_PARMS caps;
        caps.dwItem = item;
        // Neither answer is 7, so a device that returned success without writing the answer would
        // be caught, for the expected 0 as well.
        caps.dwReturn = 7;
        ASSERT_EQ(sendRecord(MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM | MCI_WAIT, caps), 0u);
        EXPECT_EQ(caps.dwReturn, value);
    }
}

// The program's output volume: one value for every device, set and read through any open device or
// MCI_ALL_DEVICE_ID, which takes nothing else; out of range is refused and leaves it as it was.
TEST_F(Commands, TheOutputVolumeIsOneForEveryDeviceAndTheWholeProgram) {
    // Hands back the error code, so that the callers can check refusals as well as successes.
    const auto setVolume = [](MCIDEVICEID device, std::uint32_t value) {
        MCI_SET_PARMS parms;
        parms.dwVolume = value;
        return mciSendCommandA(device, MCI_SET, MCI_WAIT | MCI_SET_VOLUME,
                               reinterpret_cast<std::uintptr_t>(&parms));
    };
    // Gives the volume, or the error as a negative number: a failed query can then not be mistaken
    // for a volume, and shows its code in the test's message.
    const auto volumeOf = [](MCIDEVICEID device) {
        MCI_STATUS_PARMS parms;
        parms.dwItem = MCI_STATUS_VOLUME;
        const MCIERROR error = mciSendCommandA(device, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM,
                                               reinterpret_cast<std::uintptr_t>(&parms));
        return error ? -static_cast<long>(error) : static_cast<long>(parms.dwReturn);
    };
    // Set through one kind of number and read through the other, in both directions, to show that
    // there is a single value behind them.
    ASSERT_EQ(setVolume(id, 400), 0u);
    EXPECT_EQ(volumeOf(MCI_ALL_DEVICE_ID), 400);
    ASSERT_EQ(setVolume(MCI_ALL_DEVICE_ID, 750), 0u);
    EXPECT_EQ(volumeOf(id), 750);
    // 1000 is the top of the range, as the last call of this test shows; 1001 is refused and the
    // 750 stays.
    EXPECT_EQ(setVolume(id, 1001), MCIERR_OUTOFRANGE);
    EXPECT_EQ(volumeOf(id), 750);
    MCI_GENERIC_PARMS generic;
    EXPECT_EQ(
        mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_PLAY, MCI_WAIT, reinterpret_cast<std::uintptr_t>(&generic)),
        MCIERR_UNSUPPORTED_FUNCTION);
    // The volume belongs to the program and would outlast this test's device, so it is put back to
    // the top for the tests that follow in the same process.
    ASSERT_EQ(setVolume(MCI_ALL_DEVICE_ID, 1000), 0u);
}

TEST(ErrorText, EveryCodeHasItsOwnTextAndUnknownCodesHaveNone) {
    // The codes run from 0 to this one without a gap. A code added after it must take its place
    // here, or the check for the first unknown code fails.
    constexpr MCIERROR lastCode = MCIERR_CD_SHEET_NOT_A_FILE;
    std::set<std::string> texts;
    char text[256];
    for (MCIERROR code = 0; code <= lastCode; ++code) {
        ASSERT_TRUE(mciGetErrorStringA(code, text, sizeof text)) << code;
        texts.insert(text);
    }
    // The set keeps equal texts once, so it reaches lastCode + 1 entries only if no two codes
    // share a text.
    EXPECT_EQ(texts.size(), lastCode + 1u);
    EXPECT_EQ(texts.count(""), 0u);
    EXPECT_FALSE(mciGetErrorStringA(lastCode + 1, text, sizeof text));
    // The buffer still holds the last known code's text before this call, so the call itself must
    // have emptied it.
    EXPECT_STREQ(text, "");
}

TEST(ErrorText, ALongTextIsCutToTheBuffer) {
    // Six bytes hold five characters and the terminating zero. The filling has the length of the
    // expected result, so text left in place would show.
    char text[6] = "xxxxx";
    ASSERT_TRUE(mciGetErrorStringA(MCIERR_FILE_NOT_FOUND, text, sizeof text));
    EXPECT_STREQ(text, "The f");
}

TEST(PackedTimes, TmsfAndMsfHoldTheirFieldsFromTheLowByteUp) {
    constexpr std::uint32_t tmsf = MCI_MAKE_TMSF(12, 3, 45, 67);
    // 67, 45, 3 and 12 are 0x43, 0x2D, 0x03 and 0x0C, from the high byte down to the track in the
    // low one.
    EXPECT_EQ(tmsf, 0x432D030Cu);
    EXPECT_EQ(MCI_TMSF_TRACK(tmsf), 12);
    EXPECT_EQ(MCI_TMSF_MINUTE(tmsf), 3);
    EXPECT_EQ(MCI_TMSF_SECOND(tmsf), 45);
    EXPECT_EQ(MCI_TMSF_FRAME(tmsf), 67);
    constexpr std::uint32_t msf = MCI_MAKE_MSF(74, 59, 74);
    // Without a track the minutes move to the low byte and the top byte stays 0.
    EXPECT_EQ(msf, 0x4A3B4Au);
    EXPECT_EQ(MCI_MSF_MINUTE(msf), 74);
    EXPECT_EQ(MCI_MSF_SECOND(msf), 59);
    EXPECT_EQ(MCI_MSF_FRAME(msf), 74);
}

} // namespace
