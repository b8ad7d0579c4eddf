// The desk player's CD mode: the CD button, the disc check and the read-outs of Timer1.
#include <sndfile.h>

#include <errno.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DeskFixture.h"
#include "DiscImage.h"
#include "MessageBoxCatcher.h"
#include "vcl/Application.h"

namespace {

constexpr const char* noDiscText = "No disc in CD-ROM drive.\nInsert disc and push the CD button again";

class CdModeTest : public DeskFormTest {
  protected:
    void TearDown() override {
        unsetenv("MCI_CDAUDIO_DEVICE");
        DeskFormTest::TearDown();
    }
    // Clicks the CD button with the boxes it brings up caught, the cursor seen while it opens.
    std::vector<SeenMessageBox> ClickCd() {
        MessageBoxCatcher boxes;
        form->CDButton->Click();
        return boxes.Seen();
    }
    void ExpectNothingEnabledAndNoTimer() {
        EXPECT_FALSE(form->Timer1->Enabled());
        EXPECT_FALSE(form->PlayButton->Enabled());
        EXPECT_FALSE(form->NextButton->Enabled());
        EXPECT_FALSE(form->BackButton->Enabled());
        EXPECT_FALSE(CDOpened);
        EXPECT_EQ(form->MediaPlayer1->DeviceID(), 0) << "the player is closed";
    }
};

// The read-outs of the display, in the order the reset writes them, and the bar's maximum.
struct Readouts {
    std::string trk, trkLength, time, trks, cdLength;
    int barMax;
    bool operator==(const Readouts&) const = default;
};

// A disc of three tracks, 5, 3 and 2 seconds long, in a virtual drive.
class CdDiscTest : public CdModeTest {
  protected:
    void SetUp() override {
        CdModeTest::SetUp();
        cue = tempDir + "/disc.cue";
        discimage::writeDiscImage(cue, {{5 * 75}, {3 * 75}, {2 * 75}});
        setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
    }
    void Tick() { form->Timer1Timer(form->Timer1); }
    Readouts Shown() const {
        return {form->Trk->Caption(),  form->TrkLength->Caption(), form->Time->Caption(),
                form->Trks->Caption(), form->CDLength->Caption(),  form->ProgressBar1->Max()};
    }
    std::string cue;
};

void PrintTo(const Readouts& r, std::ostream* out) {
    *out << r.trk << " | " << r.trkLength << " | " << r.time << " | " << r.trks << " | " << r.cdLength
         << " | max " << r.barMax;
}

TEST_F(CdDiscTest, TheCdButtonShowsTheDiscAndTheTicksFollowTheTrack) {
    EXPECT_TRUE(ClickCd().empty()) << "no box with a disc in the drive";
    EXPECT_EQ(form->PlayMode, TPlayMode::CD);
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_TRUE(form->PlayButton->Enabled());
    EXPECT_TRUE(form->NextButton->Enabled());
    EXPECT_TRUE(form->BackButton->Enabled());
    EXPECT_TRUE(CDOpened);
    EXPECT_EQ(form->Trks->Caption(), "Trks 3");
    EXPECT_EQ(form->CDLength->Caption(), "CD Length: 0:10");

    Tick();
    EXPECT_EQ(Shown(), (Readouts{"Trk 1", "Trk Length: 0:05", "0:00", "Trks 3", "CD Length: 0:10", 5}));
    form->NextButton->Click();
    EXPECT_EQ(form->Trk->Caption(), "Trk 1") << "the read-outs change on the next tick";
    Tick();
    EXPECT_EQ(Shown(), (Readouts{"Trk 2", "Trk Length: 0:03", "0:00", "Trks 3", "CD Length: 0:10", 3}));

    form->PlayButton->Click();
    EXPECT_TRUE(RunEventLoopUntil([&] { return form->Time->Caption() == "0:01"; }, 10))
        << "Timer1 moves the time while the disc plays";
    EXPECT_EQ(form->ProgressBar1->Position(), 1);
    EXPECT_EQ(form->Trk->Caption(), "Trk 2");
    form->EndButton->Click();
}

TEST_F(CdDiscTest, EjectResetsEveryReadoutWithinOneTickAndANewDiscShowsItsTrack) {
    ClickCd();
    Tick();
    ASSERT_EQ(form->Trk->Caption(), "Trk 1");
    form->EjectButton->Click();
    Tick();
    EXPECT_EQ(Shown(), (Readouts{"Trk 0", "Trk Length: 00:00", "00:00", "Trks 0", "CD Length: 00:00", 5}));
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->MediaPlayer1->DeviceID(), 0) << "the player was closed";

    // A person pushes the tray in with a disc whose current track has the number shown before.
    std::filesystem::last_write_time(cue, std::filesystem::last_write_time(cue) + std::chrono::seconds(2));
    EXPECT_TRUE(ClickCd().empty());
    Tick();
    EXPECT_EQ(Shown(), (Readouts{"Trk 1", "Trk Length: 0:05", "0:00", "Trks 3", "CD Length: 0:10", 5}));
}

// A disc is read on the device's own thread, here by a drive that takes a second for it (as a real
// one spinning up): the CD button does not wait for it, and neither do the ticks, nor do they bring
// up a box; once the disc is read a tick shows it. The same for a disc put in while the mode runs.
TEST_F(CdDiscTest, ADiscPutInWhileTheCdModeRunsIsShownOnceReadWithNoTickWaitingForIt) {
    setenv("MCI_CDAUDIO_SPINUP_MS", "1000", 1);
    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(ClickCd().empty()) << "a disc being read is no missing disc";
    EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::milliseconds(600))
        << "the CD button waited for the disc to be read";
    unsetenv("MCI_CDAUDIO_SPINUP_MS");
    EXPECT_TRUE(form->Timer1->Enabled());
    for (const auto start = std::chrono::steady_clock::now();
         form->Trks->Caption() != "Trks 3" &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10);) {
        Tick();
        RunEventLoopUntil([] { return false; }, 0.05);
    }
    ASSERT_EQ(form->Trks->Caption(), "Trks 3") << "the disc's figures once it was read";
    EXPECT_EQ(form->CDLength->Caption(), "CD Length: 0:10");
    EXPECT_EQ(form->Trk->Caption(), "Trk 1");
    form->NextButton->Click();
    Tick();
    ASSERT_EQ(form->Trk->Caption(), "Trk 2");

    discimage::writeDiscImage(cue, {{4 * 75}, {2 * 75}});
    std::filesystem::last_write_time(cue, std::filesystem::last_write_time(cue) + std::chrono::seconds(2));
    MessageBoxCatcher boxes;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> longestTick{0};
    bool shown = false, notReadySeen = false;
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        const auto before = std::chrono::steady_clock::now();
        Tick();
        longestTick =
            std::max<std::chrono::duration<double>>(longestTick, std::chrono::steady_clock::now() - before);
        shown = form->Trk->Caption() == "Trk 1" && form->TrkLength->Caption() == "Trk Length: 0:04";
        notReadySeen = notReadySeen || form->MediaPlayer1->Mode() == mpNotReady;
        RunEventLoopUntil([] { return false; }, 0.05);
    }
    EXPECT_TRUE(notReadySeen) << "the drive reads as not ready while the disc is read";
    EXPECT_TRUE(shown) << "the new disc's first track is shown once it is read";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900))
        << "the read took its second";
    EXPECT_LT(longestTick.count(), 0.5) << "no tick waits for the read";
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen().front().text;
    EXPECT_TRUE(form->Timer1->Enabled());
}

// A disc kept as most people archive their CDs: a cue sheet over one FLAC file.
TEST_F(CdModeTest, ADiscImageOverAFlacFileIsShownAndPlayedLikeAnyDisc) {
    const std::vector<discimage::ImageTrack> tracks = {{5 * 75}, {3 * 75}, {2 * 75}};
    const std::vector<std::byte> samples = discimage::discBytes(tracks);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* flac = sf_open((tempDir + "/Album.flac").c_str(), SFM_WRITE, &info);
    ASSERT_NE(flac, nullptr);
    sf_writef_short(flac, reinterpret_cast<const short*>(samples.data()),
                    static_cast<sf_count_t>(samples.size() / 4));
    sf_close(flac);
    std::string sheet = discimage::cueSheet("album.flac", tracks);
    sheet.replace(sheet.find("BINARY"), 6, "WAVE");
    std::ofstream(tempDir + "/album.cue") << sheet;
    setenv("MCI_CDAUDIO_DEVICE", (tempDir + "/album.cue").c_str(), 1);

    EXPECT_TRUE(ClickCd().empty()) << "no box with the disc in the drive";
    EXPECT_EQ(form->Trks->Caption(), "Trks 3");
    EXPECT_EQ(form->CDLength->Caption(), "CD Length: 0:10");
    form->NextButton->Click();
    form->Timer1Timer(form->Timer1);
    EXPECT_EQ(form->Trk->Caption(), "Trk 2");
    EXPECT_EQ(form->TrkLength->Caption(), "Trk Length: 0:03");
    form->PlayButton->Click();
    EXPECT_TRUE(RunEventLoopUntil([&] { return form->Time->Caption() == "0:01"; }, 10))
        << "the track plays from the FLAC file";
    form->EndButton->Click();
}

TEST_F(CdModeTest, AnEmptyDriveShowsTheNoDiscBoxAndEnablesNothing) {
    for (const char* cue : {"open-tray", "not-yet"}) {
        SCOPED_TRACE(cue);
        const std::string path = tempDir + "/" + cue + ".cue";
        if (std::string(cue) == "open-tray") {
            discimage::writeDiscImage(path, {{75}});
            setenv("MCI_CDAUDIO_DEVICE", path.c_str(), 1);
            form->MediaPlayer1->DeviceType = dtCDAudio;
            form->MediaPlayer1->Open();
            form->MediaPlayer1->Eject();
            form->MediaPlayer1->Close();
        }
        setenv("MCI_CDAUDIO_DEVICE", path.c_str(), 1);
        const std::vector<SeenMessageBox> boxes = ClickCd();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, noDiscText);
        EXPECT_EQ(boxes[0].caption, "ERROR");
        ExpectNothingEnabledAndNoTimer();
    }
}

// A disc image given outside the window: the CD button's read-outs, then playing as Play plays.
TEST_F(CdDiscTest, ADiscGivenOutsideTheWindowOpensAsTheCdButtonDoesAndPlays) {
    MessageBoxCatcher boxes;
    form->PlayDisc();
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(form->PlayMode, TPlayMode::CD);
    // A loaded machine may take longer than the open waits to read the disc: it shows once read.
    EXPECT_TRUE(RunEventLoopUntil(
        [&] { return form->Trks->Caption() == "Trks 3" && form->MediaPlayer1->Mode() == mpPlaying; }, 10))
        << form->Trks->Caption();
    EXPECT_FALSE(form->PlayButton->Enabled());
    EXPECT_TRUE(form->PauseButton->Enabled());
    form->EndButton->Click();
}

// An image that cannot be played shows the platform's box as an empty drive does, and says why on
// standard error, in one line after the program's name; an empty drive says nothing there.
TEST_F(CdModeTest, ARefusedImageSaysWhyOnStandardErrorBesideTheNoDiscBox) {
    const std::string sheet = tempDir + "/album.cue";
    const std::string program = std::string(program_invocation_short_name) + ": ";
    const struct {
        const char* what;
        std::function<void()> write;
        std::string line; // empty: none
    } cases[] = {
        {"a file that is missing", [&] { std::ofstream(sheet) << discimage::cueSheet("gone.bin", {{75}}); },
         program + sheet + ": track 1's file \"gone.bin\" cannot be found\n"},
        {"a file of another sample rate",
         [&] {
             SF_INFO info{};
             info.samplerate = 96000;
             info.channels = 2;
             info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
             SNDFILE* flac = sf_open((tempDir + "/02.flac").c_str(), SFM_WRITE, &info);
             const std::vector<int> samples(2 * 96000, 0);
             sf_writef_int(flac, samples.data(), 96000);
             sf_close(flac);
             std::ofstream(sheet) << "FILE \"02.flac\" WAVE\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n";
         },
         program + sheet +
             ": track 2's file \"02.flac\" is 96000 Hz 24-bit stereo; a disc image must be 44.1 kHz 16-bit "
             "stereo\n"},
        {"no sheet: an empty drive", [&] { std::filesystem::remove(sheet); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        setenv("MCI_CDAUDIO_DEVICE", sheet.c_str(), 1);
        testing::internal::CaptureStderr();
        const std::vector<SeenMessageBox> boxes = ClickCd();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, noDiscText);
        ExpectNothingEnabledAndNoTimer();
    }
}

TEST_F(CdModeTest, WithoutADriveTheOpenErrorThenTheNoDiscBoxShow) {
    setenv("MCI_CDAUDIO_DEVICE", (tempDir + "/not-a-drive.txt").c_str(), 1);
    const std::vector<SeenMessageBox> boxes = ClickCd();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Error opening compact disc");
    EXPECT_EQ(boxes[0].caption, "Error") << "no caption of its own";
    EXPECT_EQ(boxes[1].text, noDiscText);
    EXPECT_EQ(boxes[1].caption, "ERROR");
    EXPECT_EQ(boxes[1].icon, "");
    EXPECT_EQ(form->PlayMode, TPlayMode::CD);
    EXPECT_EQ(Screen->Cursor(), crArrow);
    ExpectNothingEnabledAndNoTimer();
}

TEST_F(CdModeTest, MediaPresentWithoutADeviceAnswersNoDisc) {
    ASSERT_EQ(form->MediaPlayer1->DeviceID(), 0);
    EXPECT_FALSE(form->MediaPresent());
}

} // namespace
