// tonequill: the desk player.
#include <filesystem>
#include <optional>

#include "DeskForm.h"
#include "DeskRemote.h"
#include "playercommon/CommandLine.h"
#include "playercommon/Startup.h"

namespace {

constexpr const char* about =
    "The desk player for WAV files, MIDI files and audio CDs. FILE, when given, is\n"
    "opened and played as if chosen with the WAV or MIDI button; a disc image (a .cue\n"
    "or .toc file) is played as the CD drive, as if the CD button and Play were pressed.\n"
    "While a desk player runs in the session, another start hands FILE to it.\n";

} // namespace

int main(int argc, char** argv) {
    const TCommandLine line = ReadCommandLine(argc, argv, "tonequill", about, TFileArgument::AnyFile);
    if (!line.run)
        return line.exitCode;
    const TBusName bus{"tonequill", "tonequill"};
    std::error_code ignored;
    const std::optional<std::string> path =
        line.file ? std::optional(std::filesystem::absolute(*line.file, ignored).string()) : std::nullopt;
    // One desk player per session: a running one plays the file instead, and comes to the front.
    if (HandToRunningPlayer(bus.name, path))
        return 0;
    if (!path)
        return RunApplication<TDeskRemote>("tonequill98", "tonequill", Form1, bus);
    // Opened as a file handed over later is: a disc image as the drive, else as its button would.
    return RunApplication<TDeskRemote>("tonequill98", "tonequill", Form1, bus,
                                       [file = *path] { TDeskRemote(*Form1).OpenFile(file); });
}
