// tonequill: the desk player.
#include <filesystem>

#include "DeskForm.h"
#include "DeskRemote.h"
#include "playercommon/CommandLine.h"
#include "playercommon/Startup.h"

namespace {

constexpr const char* about =
    "The desk player for WAV files, MIDI files and audio CDs. FILE, when given, is\n"
    "opened and played as if chosen with the WAV or MIDI button.\n";

} // namespace

int main(int argc, char** argv) {
    const TCommandLine line = ReadCommandLine(argc, argv, "tonequill", about, true);
    if (!line.run)
        return line.exitCode;
    const TBusName bus{"tonequill", "tonequill"};
    if (!line.file)
        return RunApplication<TDeskRemote>("tonequill98", "tonequill", Form1, bus);
    std::error_code ignored;
    const std::string path = std::filesystem::absolute(*line.file, ignored).string();
    return RunApplication<TDeskRemote>("tonequill98", "tonequill", Form1, bus,
                                       [path] { Form1->PlayFile(path); });
}
