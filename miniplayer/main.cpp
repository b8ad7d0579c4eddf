// PipquillProject: the mini CD player.
#include "MiniForm.h"
#include "MiniRemote.h"
#include "playercommon/CommandLine.h"
#include "playercommon/Startup.h"
#include "vcl/Application.h"

namespace {

constexpr const char* about =
    "The mini CD player: plays the audio CD in the drive (MCI_CDAUDIO_DEVICE names\n"
    "another drive or a disc image). IMAGE, when given, is a disc image (a .cue or\n"
    ".toc file) played as the drive.\n";

} // namespace

int main(int argc, char** argv) {
    const TCommandLine line = ReadCommandLine(argc, argv, "PipquillProject", about, TFileArgument::DiscImage);
    if (!line.run)
        return line.exitCode;
    // Nothing in this window takes typed text: no compose table is read at start-up.
    Application->TakesTextInput = false;
    const TBusName bus{"pipquill", "Pipquill"};
    // One mini player per session: a running one comes to the front instead.
    if (HandToRunningPlayer(bus.name, std::nullopt))
        return 0;
    if (!line.file)
        return RunApplication<TMiniRemote>("pipquill", "pipquill", Form1, bus);
    UseDiscImageAsDrive(*line.file);
    return RunApplication<TMiniRemote>("pipquill", "pipquill", Form1, bus, [] { Form1->PlayDisc(); });
}
