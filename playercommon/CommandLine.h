// What a player is asked on its command line: --help and --version are answered on standard output
// and end the program; an option it does not know (or a file for a player that takes none) is
// answered with its usage on standard error; otherwise it runs, with the file it was given, if any:
// a name, or a file:// address as desktops give them; of several, the last, as each would replace
// the one before. A player that takes only disc images says so of another file on standard error,
// and runs without it; so does any player of an address that is not a local file.
#pragma once

#include <optional>
#include <string>

// The file a player takes on its command line.
enum class TFileArgument {
    None,
    AnyFile,   // a file it plays, or a disc image
    DiscImage, // only a disc image; another file is left aside
};

struct TCommandLine {
    bool run = true; // false: the program ends with exitCode once answered
    int exitCode = 0;
    std::optional<std::string> file; // the one file to play, for a player that takes one
};

// program: the name the usage shows; about: the --help text after the usage line.
TCommandLine ReadCommandLine(int argc, char** argv, const char* program, const char* about,
                             TFileArgument takes);

// Whether a file is a disc image (a .cue sheet or a cdrdao .toc, by its name), which a player plays
// as its CD drive.
bool IsDiscImage(const std::string& path);

// Makes the disc image the CD drive of this run, in place of what MCI_CDAUDIO_DEVICE names: the
// media layer reads that variable whenever a CD is opened.
void UseDiscImageAsDrive(const std::string& path);

// Called at start, before the program starts a thread: the drive setting exists from then on
// (empty: the system's default drive), so that an image taken later (dropped on the window, handed
// over by another start) replaces its value in place, and another thread reading the environment
// meanwhile sees one value or the other.
void KeepDriveSettingInPlace();
