/*
 * Turns the arguments into a TCommandLine in one pass: an answered or refused option returns at
 * once with run false, while a file is checked and kept as the scan goes on. The chosen image
 * reaches the media layer through the environment, in MCI_CDAUDIO_DEVICE.
 */
#include "CommandLine.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "vcl/UriList.h"

#ifndef PLAYER_VERSION
#define PLAYER_VERSION "unknown"
#endif

namespace {

std::string Usage(const char* program, TFileArgument takes) {
    const char* file = takes == TFileArgument::AnyFile     ? " [FILE]"
                       : takes == TFileArgument::DiscImage ? " [IMAGE]"
                                                           : "";
    return std::string("usage: ") + program + " [--help] [--version]" + file;
}

TCommandLine Answered(int exitCode) {
    return {false, exitCode, std::nullopt};
}

// A name as given, or the file a desktop's address names (file:///music/a%20b.wav).
std::optional<std::string> LocalFile(const char* argument) {
    const std::string given = argument;
    // Only text with "://" is treated as an address; "a b.cue" stays as typed, and an address that
    // names no local file gives no value.
    return given.find("://") == std::string::npos ? std::optional<std::string>(given) : FileOfUri(given);
}

} // namespace

TCommandLine ReadCommandLine(int argc, char** argv, const char* program, const char* about,
                             TFileArgument takes) {
    TCommandLine line;
    // Set by "--", after which "-x.cue" is a file name and no longer an unknown option.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && std::strcmp(argument, "--help") == 0) {
            std::printf("%s\n%s", Usage(program, takes).c_str(), about);
            return Answered(0);
        } else if (!optionsEnded && std::strcmp(argument, "--version") == 0) {
            std::printf("%s %s\n", program, PLAYER_VERSION);
            return Answered(0);
        } else if ((!optionsEnded && argument[0] == '-' && argument[1] != '\0') ||
                   takes == TFileArgument::None) {
            // A lone "-" does not count as an option, so it gets here only when the player takes
            // no file.
            std::fprintf(stderr, "%s\n", Usage(program, takes).c_str());
            return Answered(2);
        } else if (const std::optional<std::string> file = LocalFile(argument); !file) {
            // Neither this case nor the next touches line.file, so a file accepted earlier still
            // plays.
            std::fprintf(stderr, "%s: %s: only local files are played\n", program, argument);
        } else if (takes == TFileArgument::DiscImage && !IsDiscImage(*file)) {
            // What a desktop hands over for a disc in the drive (its mount's folder) is not an image:
            // the drive plays, as it would without.
            std::fprintf(stderr, "%s: %s: not a disc image (a .cue or .toc file); playing the CD drive\n",
                         program, argument);
        } else {
            line.file = *file; // of several, the last: each would replace the one before
        }
    }
    return line;
}

bool IsDiscImage(const std::string& path) {
    // Only the last extension counts, in either case: "disc.CUE" is an image, "disc.cue.bin" is
    // not.
    const std::string extension = std::filesystem::path(path).extension().string();
    return strcasecmp(extension.c_str(), ".cue") == 0 || strcasecmp(extension.c_str(), ".toc") == 0;
}

void KeepDriveSettingInPlace() {
    // The last argument, 0, leaves a value that is already set alone.
    setenv("MCI_CDAUDIO_DEVICE", "", 0);
}

void UseDiscImageAsDrive(const std::string& path) {
    std::error_code ignored;
    // An absolute path still names the image if the working directory changes before a CD is
    // opened.
    setenv("MCI_CDAUDIO_DEVICE", std::filesystem::absolute(path, ignored).c_str(), 1);
}
