// Disc images as people keep them: cue sheets over a .bin of another name, big-endian samples,
// WAV and FLAC files, one file per track, pregaps held in the files or as PREGAP silence, data
// tracks; their titles; and the sheets that cannot be played, each failing with its own error.
// Every image holds the same three audio tracks (DiscPattern.h: each frame says which track and
// frame it is), so what is played is checked frame for frame.
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DiscImage.h"
#include "MciFixture.h"
#include "mci/cdaudio/CueImage.h"

namespace {

using discimage::ImageTrack;
using discimage::sectorBytes;
using discimage::sectorFrames;

// Track 1 of 2 s, track 2 of 3 s after a 1 s pregap, track 3 of 110 sectors.
const std::vector<ImageTrack> disc = {{150}, {225, 75}, {110}};

// The last field counts sectors, 75 to a second: tmsf(3, 0, 1, 35) is 110 sectors into track 3,
// which is its end.
constexpr std::uint32_t tmsf(std::uint32_t track, std::uint32_t m, std::uint32_t s, std::uint32_t f) {
    return MCI_MAKE_TMSF(track, m, s, f);
}

// Sectors as a count of sample frames, written the way discpattern::describeFrames writes its
// ranges. The product is widened to 64 bits before it is multiplied.
std::string frames(std::uint32_t sectors) {
    return std::to_string(std::uint64_t{sectors} * sectorFrames);
}

void writeBytes(const std::string& path, const std::vector<std::byte>& bytes) {
    discimage::writeWhole(path, bytes.data(), bytes.size());
}

void writeText(const std::string& path, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when a device opens it. Binary mode keeps the \r\n of some sheets as written.
    std::ofstream(path, std::ios::binary) << text;
}

// The samples of `bytes` (16-bit stereo, little-endian) as an audio file libsndfile writes.
void writeAudioFile(const std::string& path, const std::vector<std::byte>& bytes, int format,
                    int rate = 44100) {
    // libsndfile takes the rate, channels and format from here when it creates a file. The rate
    // only labels the samples, it does not resample them, which is how a 48 kHz file is made from
    // the same bytes.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // Leaves this helper alone, not the test that called it. With no file to ask,
    // sf_strerror(nullptr) tells why the last open failed.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // The count is in frames, 4 bytes each: two channels of 16 bits. The shorts are converted to
    // the format of the file, 24-bit samples included.
    sf_writef_short(file, reinterpret_cast<const short*>(bytes.data()),
                    static_cast<sf_count_t>(bytes.size() / 4));
    // Closing completes the header and writes what the encoder still holds; until then the file
    // cannot be read back whole.
    sf_close(file);
}

// `count` sectors of `bytes` from sector `from`.
std::vector<std::byte> sectorsAt(const std::vector<std::byte>& bytes, std::uint32_t from,
                                 std::uint32_t count) {
    // The range is half open, so sectorsAt(bin, 0, 150) and sectorsAt(bin, 150, 300) meet without
    // sharing a sector. from + count must not pass the end of the bytes.
    return {bytes.begin() + static_cast<long>(from * sectorBytes),
            bytes.begin() + static_cast<long>((from + count) * sectorBytes)};
}

// Works on its own copy and exchanges the two bytes of each sample, so the caller's little-endian
// disc stays as it is for the other kinds.
std::vector<std::byte> swapped(std::vector<std::byte> bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

// The sheet of `disc` over one file of that name and type.
std::string oneFileSheet(const std::string& name, const char* type) {
    std::string sheet = discimage::cueSheet(name, disc);
    // Replaces the first BINARY in the sheet, which has to be the type on the FILE line; a file
    // name containing that word would be changed instead. A sheet without it makes replace throw.
    sheet.replace(sheet.find("BINARY"), 6, type);
    return sheet;
}

// Tests of the CD device on disc images. A test writes a sheet and its files, openSheet opens the
// device on them, and playing turns what came out into text such as "1:0..88200", so that an
// expected play can be written as one string.
class CueImageTest : public MciTest {
  protected:
    void TearDown() override {
        MciTest::TearDown();
        // The variable belongs to the whole process and would lead a later test's CD device to
        // this test's sheet.
        unsetenv("MCI_CDAUDIO_DEVICE");
    }
    // Opens the CD device on the sheet, in TMSF.
    void openSheet(const std::string& sheet) {
        // Must be set before the open, which finds its disc through this variable. The last
        // argument replaces the sheet of an earlier pass.
        setenv("MCI_CDAUDIO_DEVICE", sheet.c_str(), 1);
        ASSERT_EQ(openType("CDAudio"), 0u);
        MCI_SET_PARMS parms;
        // In TMSF the positions of the play requests and the answers of status name a track and a
        // time in it, so they hold for every way of keeping the disc.
        parms.dwTimeFormat = MCI_FORMAT_TMSF;
        ASSERT_EQ(mciSendCommandA(id, MCI_SET, MCI_WAIT | MCI_SET_TIME_FORMAT,
                                  reinterpret_cast<std::uintptr_t>(&parms)),
                  0u);
    }
    // Gives the error where status gives the value. The tests poll it until it is no longer
    // MCIERR_CD_NOT_READY, and read from it why a disc is refused.
    MCIERROR tracksError() {
        MCI_STATUS_PARMS parms;
        parms.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
        return mciSendCommandA(id, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM,
                               reinterpret_cast<std::uintptr_t>(&parms));
    }
    // Why the disc cannot be played, as MCI_INFO answers it.
    std::string refusal() {
        // A success that wrote nothing would come back as this word instead of passing for an
        // empty reason.
        char text[512] = "unchanged";
        MCI_INFO_PARMSA parms;
        parms.lpstrReturn = text;
        parms.dwRetSize = sizeof text;
        const MCIERROR error = mciSendCommandA(id, MCI_INFO, MCI_WAIT | MCI_INFO_REFUSAL,
                                               reinterpret_cast<std::uintptr_t>(&parms));
        return error ? "error " + std::to_string(error) : std::string(text);
    }
    // What a play from `from` to `to` put out, frame by frame.
    std::string playing(std::uint32_t from, std::uint32_t to) {
        // MCI_WAIT holds the call until the play is over, so the output is complete when it is
        // described. The end is exclusive. The check is an EXPECT because a fatal one cannot be
        // used in a function that returns a value.
        EXPECT_EQ(play(MCI_WAIT | MCI_FROM | MCI_TO, from, to), 0u);
        return discpattern::describeFrames(output());
    }
};

// Each way of keeping the same disc: its sheet and files written into the test's folder.
struct ImageKind {
    // Names the kind in a failure's trace.
    const char* what;
    std::function<std::string(const TempDir&)> write; // writes the files, returns the sheet's text
    const char* endOfTrackOne; // the last 10 sectors of track 1 and what follows to track 2's start
};

// With 588 frames a sector this reads "1:82320..88200, 2 pregap:0..44100": the last 10 sectors of
// track 1, then the 75 sectors of the pregap. Both strings live as long as the program, so the
// table can hold plain pointers to them.
const std::string pregapHeard = "1:" + frames(140) + ".." + frames(150) + ", 2 pregap:0.." + frames(75);
// The same stretch where the pregap is not in the files: its silence is not named in the
// description.
const std::string pregapSilent = "1:" + frames(140) + ".." + frames(150);

TEST_F(CueImageTest, EveryKindOfImagePlaysTheSameDisc) {
    // 560 sectors: track 1 in 0-149, track 2's pregap in 150-224, track 2 in 225-449 and track 3
    // from 450. The kinds below cut the files at these borders.
    const std::vector<std::byte> bin = discimage::discBytes(disc);
    const ImageKind kinds[] = {
        {"a .bin of another name, with spaces and brackets",
         [&](const TempDir& d) {
             writeBytes(d.file("My Album (1999).bin"), bin);
             return discimage::cueSheet("My Album (1999).bin", disc);
         },
         pregapHeard.c_str()},
        {"a name in another case",
         [&](const TempDir& d) {
             // The file is there in small letters and the sheet asks for it in capitals, so the
             // lookup has to disregard case on a file system that does not.
             writeBytes(d.file("tracks.bin"), bin);
             return discimage::cueSheet("TRACKS.BIN", disc);
         },
         pregapHeard.c_str()},
        {"MOTOROLA: big-endian samples",
         [&](const TempDir& d) {
             // The samples are turned round in the file and the type says so. Read without turning
             // them back, no frame would match the pattern.
             writeBytes(d.file("album.bin"), swapped(bin));
             return oneFileSheet("album.bin", "MOTOROLA");
         },
         pregapHeard.c_str()},
        {"WAVE over a WAV file",
         [&](const TempDir& d) {
             // The indexes count from the first sample, not from the first byte of the file, so
             // the WAV header must not shift them.
             writeAudioFile(d.file("album.wav"), bin, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
             return oneFileSheet("album.wav", "WAVE");
         },
         pregapHeard.c_str()},
        {"WAVE over a FLAC file",
         [&](const TempDir& d) {
             writeAudioFile(d.file("album.flac"), bin, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
             return oneFileSheet("album.flac", "WAVE");
         },
         pregapHeard.c_str()},
        {"one file per track, the pregap at the start of track 2's",
         [&](const TempDir& d) {
             writeBytes(d.file("01.bin"), sectorsAt(bin, 0, 150));
             // Starts at the pregap, hence track 2's INDEX 00 at 00:00:00 and its INDEX 01 one
             // second later.
             writeBytes(d.file("02.bin"), sectorsAt(bin, 150, 300));
             writeBytes(d.file("03.bin"), sectorsAt(bin, 450, 110));
             // The REM, CATALOG, FLAGS, ISRC and SONGWRITER lines have no bearing on what is
             // played and must not make the sheet fail.
             return "REM GENRE Test\nCATALOG 0000000000000\n"
                    "FILE \"01.bin\" BINARY\n  TRACK 01 AUDIO\n    FLAGS DCP\n"
                    "    INDEX 01 00:00:00\n"
                    "FILE \"02.bin\" BINARY\n  TRACK 02 AUDIO\n    ISRC ABCDE1234567\n"
                    "    INDEX 00 00:00:00\n    INDEX 01 00:01:00\n"
                    "FILE \"03.bin\" BINARY\n  TRACK 03 AUDIO\n    SONGWRITER \"Someone\"\n"
                    "    INDEX 01 00:00:00\n";
         },
         pregapHeard.c_str()},
        {"one file per track, the pregap at the end of track 1's (gaps appended)",
         [&](const TempDir& d) {
             // Takes the pregap along: 150 sectors of track 1 and 75 more.
             writeBytes(d.file("01.bin"), sectorsAt(bin, 0, 225));
             writeBytes(d.file("02.bin"), sectorsAt(bin, 225, 225));
             writeBytes(d.file("03.bin"), sectorsAt(bin, 450, 110));
             // Track 2 is declared under 01.bin, where its INDEX 00 lies at 00:02:00, and gets its
             // INDEX 01 in 02.bin. A new FILE line therefore does not end a track.
             return "FILE \"01.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 00 00:02:00\n"
                    "FILE \"02.bin\" BINARY\n    INDEX 01 00:00:00\n"
                    "FILE \"03.bin\" BINARY\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n";
         },
         pregapHeard.c_str()},
        {"one FLAC file per track, gaps appended",
         [&](const TempDir& d) {
             // The same cut as the kind before, in compressed files: the end of one must join the
             // start of the next without a lost or added frame.
             writeAudioFile(d.file("01.flac"), sectorsAt(bin, 0, 225), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
             writeAudioFile(d.file("02.flac"), sectorsAt(bin, 225, 225), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
             writeAudioFile(d.file("03.flac"), sectorsAt(bin, 450, 110), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
             return "FILE \"01.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n    INDEX 00 00:02:00\n"
                    "FILE \"02.flac\" WAVE\n    INDEX 01 00:00:00\n"
                    "FILE \"03.flac\" WAVE\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n";
         },
         pregapHeard.c_str()},
        {"one file per track, no INDEX 00 at all: the pregap ends track 1's file",
         [&](const TempDir& d) {
             // The sheet says nothing of a pregap here. Those 75 sectors count in track 1 because
             // they are in its file, and the output still shows them as track 2's pregap because
             // the samples themselves carry that mark.
             writeBytes(d.file("01.bin"), sectorsAt(bin, 0, 225));
             writeBytes(d.file("02.bin"), sectorsAt(bin, 225, 225));
             writeBytes(d.file("03.bin"), sectorsAt(bin, 450, 110));
             return "FILE \"01.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "FILE \"02.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"
                    "FILE \"03.bin\" BINARY\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n";
         },
         pregapHeard.c_str()},
        {"a rip renamed after it was made: FILE names a file not there, the sheet's own name is",
         [&](const TempDir& d) {
             // The sheet is written as album.cue below, so a file of the same name with another
             // ending stands in for the BOING.BIN that is not there.
             writeBytes(d.file("album.BIN"), bin);
             return discimage::cueSheet("BOING.BIN", disc);
         },
         pregapHeard.c_str()},
        {"WAVE over a WAV file named .flac",
         [&](const TempDir& d) {
             // The content is WAV although the name says FLAC, so the format has to be taken from
             // the file itself.
             writeAudioFile(d.file("album.flac"), bin, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
             return oneFileSheet("album.flac", "WAVE");
         },
         pregapHeard.c_str()},
        {"a renamed rip of a WAVE file, the sheet saying BINARY",
         [&](const TempDir& d) {
             // Neither the name nor the type on the FILE line is right. Once album.flac is found
             // by the sheet's own name it must be decoded, since its compressed bytes read as
             // BINARY would be noise.
             writeAudioFile(d.file("album.flac"), bin, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
             return discimage::cueSheet("old name.bin", disc);
         },
         pregapHeard.c_str()},
        {"PREGAP: track 2's pregap as silence the file does not hold",
         [&](const TempDir& d) {
             // Joins sectors 0-149 and 225-559, leaving out the pregap.
             std::vector<std::byte> withoutPregap(bin.begin(), bin.begin() + 150 * sectorBytes);
             withoutPregap.insert(withoutPregap.end(), bin.begin() + 225 * sectorBytes, bin.end());
             writeBytes(d.file("album.bin"), withoutPregap);
             // Indexes are places in the file, and PREGAP adds to the disc alone. Track 2 is at
             // sector 150 of the file and 225 of the disc, track 3 at 375 and 450. The file name
             // is without quotes here, which a sheet may have as well.
             return "FILE album.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n    PREGAP 00:01:00\n    INDEX 01 00:02:00\n"
                    "  TRACK 03 AUDIO\n    INDEX 01 00:05:00\n";
         },
         pregapSilent.c_str()},
    };
    for (const ImageKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // A new folder for each kind: a file left from an earlier one could be found by its name
        // and hide a failed lookup.
        TempDir folder;
        // The call writes the kind's files and returns the sheet's text, which is written under
        // the same name for each kind.
        writeText(folder.file("album.cue"), kind.write(folder));
        openSheet(folder.file("album.cue"));
        // From here on the checks are the same for all kinds; endOfTrackOne is all that differs
        // between them.
        EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
        EXPECT_EQ(status(MCI_STATUS_POSITION, 2), tmsf(2, 0, 0, 0));
        EXPECT_EQ(status(MCI_STATUS_LENGTH, 1), MCI_MAKE_MSF(0, 3, 0))
            << "track 2's pregap counts in track 1";
        EXPECT_EQ(status(MCI_STATUS_LENGTH, 2), MCI_MAKE_MSF(0, 3, 0));
        // 110 sectors are one second and 35.
        EXPECT_EQ(status(MCI_STATUS_LENGTH, 3), MCI_MAKE_MSF(0, 1, 35));
        // Starts at sector 75 + 65 = 140 of track 1 and ends 10 sectors into track 2, so the play
        // passes from one file to the next, or through the silence, within one request.
        EXPECT_EQ(playing(tmsf(1, 0, 1, 65), tmsf(2, 0, 0, 10)),
                  std::string(kind.endOfTrackOne) + ", 2:0.." + frames(10))
            << "across the end of track 1 into track 2";
        // Ends at the start of track 3, none of which may be heard.
        EXPECT_EQ(playing(tmsf(2, 0, 0, 0), tmsf(3, 0, 0, 0)), "2:0.." + frames(225));
        // The end is the lead-out, named as a time in the last track, and must be accepted as an
        // end.
        EXPECT_EQ(playing(tmsf(3, 0, 0, 0), tmsf(3, 0, 1, 35)), "3:0.." + frames(110));
        // The device is closed in each pass, so that the next open reads the variable anew and
        // finds the next sheet.
        ASSERT_EQ(close(id), 0u);
        opened.clear();
    }
}

// A FLAC file damaged after it was made: what comes before the damage plays as it is, and the play
// ends there with an error instead of sounding whatever the damaged part decodes to.
TEST_F(CueImageTest, ADamagedFlacFilePlaysUpToTheDamageAndFails) {
    const std::vector<std::byte> bin = discimage::discBytes(disc);
    // Each case changes the finished file's bytes in place of the audio, so the file still begins
    // as a good FLAC file and opens as one.
    const struct {
        const char* what;
        std::function<void(std::vector<std::byte>&)> damage;
    } cases[] = {
        {"cut short", [](std::vector<std::byte>& file) { file.resize(file.size() / 2); }},
        {"a piece taken out of the middle",
         [](std::vector<std::byte>& file) {
             // What follows the gap is still whole FLAC data, so a decoder can find its footing
             // again and go on with sound from further along the disc. That must not be played.
             const auto middle = file.begin() + static_cast<long>(file.size() / 2);
             file.erase(middle, middle + 20000);
         }},
        {"overwritten in the middle",
         [](std::vector<std::byte>& file) {
             // The file keeps its length, so only the contents can give the damage away.
             std::fill_n(file.begin() + static_cast<long>(file.size() / 2), 64, std::byte{'x'});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        writeAudioFile(folder.file("album.flac"), bin, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        // Read back after libsndfile has closed it, damaged in memory and written over the good
        // file.
        std::vector<std::byte> file = readFile(folder.file("album.flac"));
        c.damage(file);
        writeBytes(folder.file("album.flac"), file);
        writeText(folder.file("album.cue"), oneFileSheet("album.flac", "WAVE"));
        openSheet(folder.file("album.cue"));
        // The request covers the whole disc. It must fail, with whichever error; a play that ended
        // early and reported success would hide the loss.
        EXPECT_NE(play(MCI_WAIT | MCI_FROM | MCI_TO, tmsf(1, 0, 0, 0), tmsf(3, 0, 1, 35)), 0u);
        // The output holds silence wherever nothing played.
        std::vector<std::byte> heard;
        const std::vector<std::byte> written = output();
        // Drops the silent frames wherever they are and keeps the rest in order, which leaves one
        // run to compare with the start of the disc.
        for (std::size_t at = 0; at + discpattern::frameBytes <= written.size();
             at += discpattern::frameBytes)
            if (!discpattern::silent(&written[at]))
                heard.insert(heard.end(), &written[at], &written[at + discpattern::frameBytes]);
        // The damage is at the middle of the compressed file, which is only roughly the middle of
        // the samples. A quarter and three quarters of the disc leave room for that, and still
        // rule out a play that gave up at once or ran through.
        EXPECT_GT(heard.size(), bin.size() / 4);
        EXPECT_LT(heard.size(), bin.size() * 3 / 4);
        // What was heard must be a prefix of the disc, byte for byte. The size is compared first
        // so that std::equal does not run past the end of bin.
        EXPECT_TRUE(heard.size() <= bin.size() && std::equal(heard.begin(), heard.end(), bin.begin()))
            << "heard something other than the disc's start: " << discpattern::describeFrames(heard);
        // The device reads a disc that failed it again, as when its image changed.
        ASSERT_TRUE(waitUntil([&] { return tracksError() != MCIERR_CD_NOT_READY; }, 10));
        // A play that stays clear of the damage succeeds, so the failure before has not condemned
        // the whole disc.
        EXPECT_EQ(playing(tmsf(1, 0, 0, 0), tmsf(1, 0, 0, 10)), "1:0.." + frames(10))
            << "what comes before the damage plays again";
        ASSERT_EQ(close(id), 0u);
        opened.clear();
    }
}

// A rip that keeps the audio hidden before track 1 (a pregap with sound in it) in a file of its own:
// the sheet's track 1 has its INDEX 00 there and its INDEX 01 in the next file. The disc starts
// with that audio, and track 1 after it, as on the disc.
TEST_F(CueImageTest, HiddenAudioBeforeTrackOneInAFileOfItsOwnComesBeforeTheFirstTrack) {
    const std::vector<std::byte> bin = discimage::discBytes(disc);
    writeBytes(dir.file("00.bin"), sectorsAt(bin, 0, 75));
    // Sectors 75-449 of the disc: the rest of track 1's samples, track 2's pregap and track 2.
    // With 00.bin before it, 00:02:00 in this file is sector 75 + 150 = 225.
    writeBytes(dir.file("01.bin"), sectorsAt(bin, 75, 375));
    writeBytes(dir.file("02.bin"), sectorsAt(bin, 450, 110));
    writeText(dir.file("htoa.cue"), "FILE \"00.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n"
                                    "FILE \"01.bin\" BINARY\n    INDEX 01 00:00:00\n"
                                    "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"
                                    "FILE \"02.bin\" BINARY\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n");
    openSheet(dir.file("htoa.cue"));
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    // In TMSF a track's start reads as zero in that track, however much audio lies before it.
    EXPECT_EQ(status(MCI_STATUS_POSITION, 1), tmsf(1, 0, 0, 0));
    EXPECT_EQ(status(MCI_STATUS_LENGTH, 2), MCI_MAKE_MSF(0, 3, 0))
        << "track 2 from 01.bin's 00:02:00 to 02.bin";
    // Track 3 begins in a file of its own and must start at its first frame, which it would miss
    // if the 75 sectors of 00.bin were left out of the sum or counted twice.
    EXPECT_EQ(playing(tmsf(3, 0, 0, 0), tmsf(3, 0, 1, 35)), "3:0.." + frames(110));
}

TEST_F(CueImageTest, ADataTrackIsListedAndNeverPlayed) {
    // The middle track is the data track, 75 sectors with no pregap.
    const std::vector<ImageTrack> withData = {{150}, {75, 0, true}, {75}};
    discimage::writeDiscImage(dir.file("mixed.cue"), withData);
    openSheet(dir.file("mixed.cue"));
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    // The range runs straight across the data track. Track 3 follows track 1 in what was heard,
    // with nothing of the data between them.
    EXPECT_EQ(playing(tmsf(1, 0, 0, 0), tmsf(3, 0, 1, 0)), "1:0.." + frames(150) + ", 3:0.." + frames(75));
}

// The disc's titles and performers through MCI_INFO, from a cue sheet's lines and from a cdrdao
// TOC sheet's CD-TEXT (read by libcdio, as a drive's is; in ISO-8859-1, as CD-TEXT keeps it): the
// disc's, a track's, a track without.
TEST_F(CueImageTest, InfoAnswersTheDiscsTitlesAndPerformers) {
    const std::vector<ImageTrack> twoTracks = {{75}, {75}};
    discimage::writeDiscImage(dir.file("a.cue"), twoTracks);
    // Replaces the sheet just written, which has no titles, and keeps its a.bin.
    writeText(dir.file("a.cue"), "PERFORMER \"The Band\"\nTITLE \"Caf\xC3\xA9 Live\"\nFILE a.bin BINARY\n"
                                 "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                                 "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n");
    discimage::writeTocSheet(dir.file("a.toc"), twoTracks);
    std::ifstream in(dir.file("a.toc"));
    // The whole sheet is read so that the CD-TEXT can be put into it; the braces stand for the
    // iterator at the end of the stream.
    std::string toc((std::istreambuf_iterator<char>(in)), {});
    // A CD_TEXT block; the disc's one maps its language.
    const auto cdText = [](const std::string& map, const std::string& title, const std::string& performer) {
        return "CD_TEXT {\n" + map + "  LANGUAGE 0 {\n    TITLE \"" + title + "\"\n    PERFORMER \"" +
               performer + "\"\n  }\n}\n";
    };
    // 12 is the length of "TRACK AUDIO" and its line end. find stops at the first track, so the
    // second has no CD-TEXT and must answer with an empty title.
    toc.insert(toc.find("TRACK AUDIO") + 12, cdText("", "One", ""));
    // 6 is "CD_DA" and its line end, which puts the disc's block before the tracks. 0xE9 is the e
    // with an acute accent in ISO-8859-1.
    toc.insert(toc.find("CD_DA") + 6, cdText("  LANGUAGE_MAP { 0 : EN }\n", "Caf\xE9 Live", "The Band"));
    writeText(dir.file("a.toc"), toc);

    for (const char* sheet : {"a.cue", "a.toc"}) {
        SCOPED_TRACE(sheet);
        openSheet(dir.file(sheet));
        // Gives the text or the error as a string. The track counts only when the flags have
        // MCI_TRACK; size is what the device is told, and may be smaller than the buffer but not
        // larger.
        const auto info = [&](std::uintptr_t flags, std::uint32_t track, std::uint32_t size = 64) {
            char buffer[64] = "unchanged";
            MCI_INFO_PARMSA parms;
            parms.lpstrReturn = buffer;
            parms.dwRetSize = size;
            parms.dwTrack = track;
            const MCIERROR error =
                mciSendCommandA(id, MCI_INFO, MCI_WAIT | flags, reinterpret_cast<std::uintptr_t>(&parms));
            return error ? "error " + std::to_string(error) : std::string(buffer);
        };
        // Both sheets must give the same UTF-8, though one was written in UTF-8 and the other in
        // ISO-8859-1.
        EXPECT_EQ(info(MCI_INFO_TITLE, 0), "Caf\xC3\xA9 Live");
        EXPECT_EQ(info(MCI_INFO_PERFORMER, 0), "The Band");
        EXPECT_EQ(info(MCI_INFO_TITLE | MCI_TRACK, 1), "One");
        // A track without a title is a success with an empty text, and the word put into the
        // buffer before must be gone. A track not on the disc is an error.
        EXPECT_EQ(info(MCI_INFO_TITLE | MCI_TRACK, 2), "");
        EXPECT_EQ(info(MCI_INFO_TITLE | MCI_TRACK, 3), "error " + std::to_string(MCIERR_OUTOFRANGE));
        // Five bytes leave four for text after the terminating zero. "Caf" takes three and the
        // accented letter two, so the fourth byte would be half a letter.
        EXPECT_EQ(info(MCI_INFO_TITLE, 0, 5), "Caf") << "cut before the two bytes of the e";
        ASSERT_EQ(close(id), 0u);
    }
}

// The virtual tray watches every file the sheet names: touching one of them, as a person putting
// the disc back in, closes the tray after an eject.
TEST_F(CueImageTest, TouchingAnyFileTheSheetNamesClosesTheTray) {
    const std::vector<std::byte> bin = discimage::discBytes(disc);
    // Cut at sector 150, so the second file starts with track 2's pregap. Track 3 at 00:04:00 in
    // it is 150 + 300 = 450 on the disc.
    writeBytes(dir.file("01.bin"), {bin.begin(), bin.begin() + 150 * sectorBytes});
    writeBytes(dir.file("02.bin"), {bin.begin() + 150 * sectorBytes, bin.end()});
    writeText(dir.file("two.cue"), "FILE 01.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                   "FILE 02.bin BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
                                   "    INDEX 01 00:01:00\n  TRACK 03 AUDIO\n    INDEX 01 00:04:00\n");
    openSheet(dir.file("two.cue"));
    // The disc is read once before the door opens, so that there is something to eject.
    ASSERT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    MCI_SET_PARMS door;
    ASSERT_EQ(
        mciSendCommandA(id, MCI_SET, MCI_WAIT | MCI_SET_DOOR_OPEN, reinterpret_cast<std::uintptr_t>(&door)),
        0u);
    EXPECT_EQ(status(MCI_STATUS_MODE), MCI_MODE_OPEN);
    // Two seconds ahead rather than the present time, so that the change shows on a file system
    // that keeps its times coarsely. The file's contents stay the same.
    const auto later = std::filesystem::last_write_time(dir.file("02.bin")) + std::chrono::seconds(2);
    std::filesystem::last_write_time(dir.file("02.bin"), later);
    EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 1u) << "the tray closed when the second file changed";
    // The disc is read again after the tray closes, and until that is done the device answers that
    // it is not ready.
    ASSERT_TRUE(waitUntil([&] { return tracksError() != MCIERR_CD_NOT_READY; }, 10));
    EXPECT_EQ(status(MCI_STATUS_NUMBER_OF_TRACKS), 3u);
}

// Titles and performers of the disc and its tracks; a sheet in UTF-8 is read as such, one in
// Windows-1252 as that.
TEST(CueSheetText, TitlesAndPerformersAreReadAsUtf8OrWindows1252) {
    TempDir folder;
    writeBytes(folder.file("a.bin"), discimage::discBytes({{75}, {75}}));
    // Both cases expect the same UTF-8. In Windows-1252 the bytes E9, 97 and DF are the accented
    // e, the long dash and the sharp s; none of them is followed by what UTF-8 would need, so the
    // sheet cannot be taken for UTF-8. The strings are split before the last "e" because it would
    // be read as another digit of the hex escape.
    const struct {
        const char* what;
        std::string disc, track2; // the TITLE lines' text as written
        std::string discUtf8, track2Utf8;
    } cases[] = {
        {"UTF-8", "Caf\xC3\xA9 \xE2\x80\x94 Live",
         "Stra\xC3\x9F"
         "e",
         "Caf\xC3\xA9 \xE2\x80\x94 Live",
         "Stra\xC3\x9F"
         "e"},
        {"Windows-1252", "Caf\xE9 \x97 Live",
         "Stra\xDF"
         "e",
         "Caf\xC3\xA9 \xE2\x80\x94 Live",
         "Stra\xC3\x9F"
         "e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(folder.file("a.cue"), "PERFORMER \"The Band\"\nTITLE \"" + c.disc +
                                            "\"\nFILE a.bin BINARY\n  TRACK 01 AUDIO\n    TITLE \"One\"\n"
                                            "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"" +
                                            c.track2 +
                                            "\"\n    PERFORMER \"Guest\"\n    INDEX 01 00:01:00\n");
        mci::CueSheet sheet;
        // Works without a device: readCueSheet takes the sheet apart, then CueImage::open opens
        // the files it names and carries the texts along.
        ASSERT_EQ(mci::readCueSheet(folder.file("a.cue"), sheet), 0u);
        std::unique_ptr<mci::CueImage> image;
        ASSERT_EQ(mci::CueImage::open(sheet, image), 0u);
        const mci::DiscText& text = image->text();
        EXPECT_EQ(text.disc.title, c.discUtf8);
        EXPECT_EQ(text.disc.performer, "The Band");
        ASSERT_EQ(text.tracks.size(), 2u);
        // The list starts at 0 with track 1. Its title comes after the TRACK line, while the
        // disc's stand before the first FILE.
        EXPECT_EQ(text.tracks[0].title, "One");
        EXPECT_EQ(text.tracks[1].title, c.track2Utf8);
        EXPECT_EQ(text.tracks[1].performer, "Guest");
    }
}

// A sheet that cannot be played: the device opens, reads as having no disc, and says why: its
// error, and the reason in words, naming the sheet and what is wrong with it.
TEST_F(CueImageTest, ASheetThatCannotBePlayedFailsWithItsOwnErrorAndReason) {
    // 225 sectors, three seconds, long enough for the sheet below that puts track 2 at two
    // seconds.
    const std::vector<std::byte> bin = discimage::discBytes({{150}, {75}});
    const std::string twoTracks = "FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                  "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n";
    const std::string oneWave = "FILE a.wav WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    std::string hundredTracks = "FILE a.bin BINARY\n";
    for (std::uint32_t track = 1; track <= 100; ++track) {
        char number[8];
        std::snprintf(number, sizeof number, "%02u", track);
        hundredTracks +=
            std::string("  TRACK ") + number + " AUDIO\n    INDEX 01 " + discimage::msfText(track) + "\n";
    }
    // For the cases whose sheet is at fault: the file is there and good, so that the error cannot
    // come from it.
    const auto withBin = [&](const TempDir& d) { writeBytes(d.file("a.bin"), bin); };
    // Reads of /proc/self/mem at its start fail with an I/O error, as a failing disk's do.
    const auto ioError = [](const std::string& path) {
        std::filesystem::create_symlink("/proc/self/mem", path);
    };
    const struct {
        const char* what;
        // Written to a.cue as it stands, except for the one marked value, which makes the sheet
        // itself a link whose reads fail.
        std::string sheet; // "@eio": the sheet's reads fail
        std::function<void(const TempDir&)> files;
        MCIERROR error;
        const char* reason; // how the reason begins after the sheet's name
    } cases[] = {
        {"a file that is not there", twoTracks, [](const TempDir&) {}, MCIERR_CD_SHEET_FILE_MISSING,
         "track 1's file \"a.bin\" cannot be found"},
        {"a file shorter than its indexes", twoTracks,
         [&](const TempDir& d) {
             // Ends at sector 100, 00:01:25, before track 2's index at sector 150.
             writeBytes(d.file("a.bin"), {bin.begin(), bin.begin() + 100 * sectorBytes});
         },
         MCIERR_CD_SHEET_FILE_UNREADABLE,
         "track 1's file \"a.bin\" ends at 00:01:25, before its last index at 00:02:00"},
        {"indexes that go back",
         "FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:01:00\n  TRACK 02 AUDIO\n    INDEX 01 "
         "00:00:10\n",
         withBin, MCIERR_CD_SHEET_INVALID, "track 2 starts before the track before it"},
        {"an INDEX 00 after its INDEX 01",
         "FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 00 "
         "00:02:10\n"
         "    INDEX 01 00:02:00\n",
         withBin, MCIERR_CD_SHEET_INVALID, "track 2's INDEX 00 comes after its INDEX 01"},
        {"a track with no INDEX 01", "FILE a.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n", withBin,
         MCIERR_CD_SHEET_INVALID, "track 1 has no INDEX 01"},
        {"tracks out of order",
         "FILE a.bin BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n  TRACK 01 AUDIO\n", withBin,
         MCIERR_CD_SHEET_INVALID, "line 4: track 1 comes after track 2"},
        {"a mode no CD has",
         "\xEF\xBB\xBF"
         "FILE a.bin BINARY\r\n  TRACK 01 MODE3/2352\r\n",
         withBin, MCIERR_CD_SHEET_INVALID, "line 2: track mode \"MODE3/2352\" is not a CD's"},
        {"more than 99 tracks", hundredTracks, withBin, MCIERR_CD_SHEET_INVALID,
         "line 200: track number \"100\" is not 1 to 99"},
        {"no track at all", "FILE a.bin BINARY\n", withBin, MCIERR_CD_SHEET_INVALID,
         "the file \"a.bin\" has no track"},
        {"a sheet over 1 MB", twoTracks + "REM " + std::string(1 << 20, 'x') + "\n", withBin,
         MCIERR_CD_SHEET_INVALID, "is larger than 1 MB"},
        {"a sheet whose reads fail", "@eio", withBin, MCIERR_SYSTEM(EIO),
         "cannot be read: Input/output error"},
        {"a WAVE file at 48 kHz", oneWave,
         [&](const TempDir& d) {
             // The samples are the same; only the rate in the header is one a CD does not have.
             writeAudioFile(d.file("a.wav"), bin, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000);
         },
         MCIERR_CD_SHEET_AUDIO_FORMAT,
         "track 1's file \"a.wav\" is 48000 Hz 16-bit stereo; a disc image must be 44.1 kHz 16-bit stereo"},
        {"a WAVE file of 24-bit samples", oneWave,
         [&](const TempDir& d) { writeAudioFile(d.file("a.wav"), bin, SF_FORMAT_WAV | SF_FORMAT_PCM_24); },
         MCIERR_CD_SHEET_AUDIO_FORMAT, "track 1's file \"a.wav\" is 44100 Hz 24-bit stereo"},
        {"a WAVE file that is no audio file", oneWave,
         [&](const TempDir& d) { writeText(d.file("a.wav"), std::string(5000, 'z')); },
         MCIERR_CD_SHEET_FILE_UNREADABLE, "track 1's file \"a.wav\" is not an audio file that can be read"},
        {"a WAVE file whose reads fail", oneWave, [&](const TempDir& d) { ioError(d.file("a.wav")); },
         MCIERR_SYSTEM(EIO), "track 1's file \"a.wav\" cannot be read: Input/output error"},
        // Opening a pipe for reading waits for a writer: such names are refused unopened.
        {"a BINARY file that is a pipe", twoTracks,
         [](const TempDir& d) { ASSERT_EQ(mkfifo(d.file("a.bin").c_str(), 0600), 0); },
         MCIERR_CD_SHEET_NOT_A_FILE, "track 1's file \"a.bin\" is not a regular file"},
        {"a WAVE file that is a pipe", oneWave,
         [](const TempDir& d) { ASSERT_EQ(mkfifo(d.file("a.wav").c_str(), 0600), 0); },
         MCIERR_CD_SHEET_NOT_A_FILE, "track 1's file \"a.wav\" is not a regular file"},
        {"a BINARY file that is a folder", twoTracks,
         [](const TempDir& d) { std::filesystem::create_directory(d.file("a.bin")); },
         MCIERR_CD_SHEET_NOT_A_FILE, "track 1's file \"a.bin\" is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        // The files are put in place before the sheet is opened, as the device may read them
        // during the open.
        c.files(folder);
        const std::string sheet = folder.file("a.cue");
        if (c.sheet == "@eio")
            ioError(sheet);
        else
            writeText(sheet, c.sheet);
        // Taken before the open, so that the limit at the end covers the open and the questions
        // after it.
        const auto opening = std::chrono::steady_clock::now();
        // The open itself succeeds. A bad sheet is reported by what is asked of the disc
        // afterwards, as with a drive that has no disc in it.
        openSheet(sheet);
        EXPECT_EQ(status(MCI_STATUS_MEDIA_PRESENT), 0u);
        EXPECT_EQ(tracksError(), c.error);
        // The reason starts with the sheet's full path. Only the beginning is compared, so an
        // entry of the table may stop before the reason does, as the one for 24-bit samples can.
        const std::string expected = sheet + ": " + c.reason;
        EXPECT_EQ(refusal().substr(0, expected.size()), expected);
        EXPECT_LT(std::chrono::steady_clock::now() - opening, std::chrono::seconds(5)) << "the open waited";
        ASSERT_EQ(close(id), 0u);
        opened.clear();
    }
}

} // namespace
