// tonequill: the desk player.
#include <filesystem>

#include "DeskForm.h"
#include "DeskRemote.h"
#include "playercommon/CommandLine.h"
#include "playercommon/Startup.h"

namespace {

constexpr const char* about =
    "The desk player for WAV files, MIDI files and audio CDs. FILE, when given, is\n"
    "opened and played as if chosen with the WAV or MIDI button; a disc image (a .cue\n"
    "or .toc file) is played as the CD drive, as if the CD button and Play were pressed.\n";

} // namespace

int main(int argc, char** argv) {
    const TCommandLine line = ReadCommandLine(argc, argv, "tonequill", about, TFileArgument::AnyFile);
    if (!line.run)
        return line.exitCode;
    const TBusName bus{"tonequill", "tonequill"};
    if (!line.file)
        return RunApplication<TDeskRemote>("tonequill98", "tonequill", Form1, bus);
    if (IsDiscImage(*line.file)) {
        UseDiscImageAsDrive(*line.file);
        return RunApplication<TDeskRemote>("tonequill98", "tonequill", Form1, bus, [] { Form1->PlayDisc(); });
    }
    std::error_code ignored;
    const std::string path = std::filesystem::absolute(*line.file, ignored).string();
    return RunApplication<TDeskRemote>("tonequill98", "tonequill", Form1, bus,
                                       [path] { Form1->PlayFile(path); });
}
