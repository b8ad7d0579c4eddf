// The players' command line, and a file given on it played as if chosen in its dialog.
#include <fstream>
#include <vector>

#include "DeskFixture.h"
#include "MessageBoxCatcher.h"
#include "playercommon/CommandLine.h"

namespace {

// These short names keep each row of the table below to an argument list, the kind of file the
// player accepts and the expected outcome.
constexpr TFileArgument none = TFileArgument::None, any = TFileArgument::AnyFile,
                        image = TFileArgument::DiscImage;

struct Case {
    std::vector<const char*> arguments;
    TFileArgument takes;
    // False when the program has to end at once: exit code 0 after help or version, 2 after a
    // usage error.
    bool run;
    int exitCode;
    const char* file; // nullptr: none
};

TEST(CommandLine, HelpAndVersionEndTheProgramAndWhatIsNotKnownGivesTheUsage) {
    // Of two files the last wins. A file URL becomes a plain path with %20 decoded to a space,
    // while an http URL leaves the player running without a file. A WAV offered to a player of
    // disc images is passed over too, but a player that takes no file ends with 2.
    const Case cases[] = {
        {{}, any, true, 0, nullptr},
        {{"song.wav"}, any, true, 0, "song.wav"},
        {{"disc.cue"}, any, true, 0, "disc.cue"},
        {{"--", "-odd.wav"}, any, true, 0, "-odd.wav"},
        {{"--help"}, any, false, 0, nullptr},
        {{"--version"}, none, false, 0, nullptr},
        {{"-x"}, any, false, 2, nullptr},
        {{"--play"}, none, false, 2, nullptr},
        {{"one.wav", "two.wav"}, any, true, 0, "two.wav"},
        {{"file:///music/My%20Song.wav"}, any, true, 0, "/music/My Song.wav"},
        {{"http://example.invalid/song.wav"}, any, true, 0, nullptr},
        {{"disc.cue"}, none, false, 2, nullptr},
        {{"Disc One.CUE"}, image, true, 0, "Disc One.CUE"},
        {{"disc.toc"}, image, true, 0, "disc.toc"},
        {{"song.wav"}, image, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The vector starts with the program's name, as argv does in main, so its size is the
        // argument count to pass.
        std::vector<char*> argv{const_cast<char*>("player")};
        std::string shown = "player";
        for (const char* argument : c.arguments) {
            argv.push_back(const_cast<char*>(argument));
            shown += std::string(" ") + argument;
        }
        SCOPED_TRACE(shown);
        const TCommandLine line =
            ReadCommandLine(static_cast<int>(argv.size()), argv.data(), "player", "", c.takes);
        EXPECT_EQ(line.run, c.run);
        EXPECT_EQ(line.exitCode, c.exitCode);
        // Both sides turn "no file" into the same word, so a null pointer is never made into a
        // string.
        EXPECT_EQ(line.file.value_or("(none)"), c.file ? c.file : "(none)");
    }
}

// The same handler as a choice in the WAV or MIDI dialog, then Play: the buttons, the status word
// and the progress timer follow the tables; a file that cannot be opened gives the dialog's box and
// is not played.
TEST_F(DeskFormTest, AFileGivenOutsideTheWindowPlaysAsIfChosenInItsDialog) {
    for (const std::string& path : {WriteWav(2), WriteMidi(2)}) {
        SCOPED_TRACE(path);
        // A fresh catcher in each pass starts with no boxes seen.
        MessageBoxCatcher boxes;
        form->PlayFile(path);
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(form->PlayMode, path.ends_with(".mid") ? TPlayMode::MIDI : TPlayMode::WAV);
        EXPECT_EQ((path.ends_with(".mid") ? form->OpenDialog2 : form->OpenDialog1)->FileName, path)
            << "the dialog opens on the file next time";
        EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying);
        EXPECT_FALSE(form->PlayButton->Enabled());
        EXPECT_TRUE(form->PauseButton->Enabled());
        EXPECT_EQ(form->Status->Caption(), "Play");
        EXPECT_TRUE(form->Timer2->Enabled());
        form->EndButton->Click();
    }
    const std::string broken = tempDir + "/broken.wav";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // player opens it.
    std::ofstream(broken) << "not a sound";
    MessageBoxCatcher boxes;
    form->PlayFile(broken);
    ASSERT_EQ(boxes.Seen().size(), 1u) << "one box, and no Play after it";
    EXPECT_EQ(boxes.Seen()[0].text, "Error opening file");
    // The device used for the MIDI file in the loop may not stay open either.
    EXPECT_EQ(form->MediaPlayer1->DeviceID(), 0);
    EXPECT_FALSE(form->Timer2->Enabled());
}

} // namespace
