// PipquillProject: the mini CD player.
#include "MiniForm.h"
#include "MiniRemote.h"
#include "playercommon/CommandLine.h"
#include "playercommon/Startup.h"
#include "vcl/Application.h"

namespace {

constexpr const char* about =
    "The mini CD player: plays the audio CD in the drive (MCI_CDAUDIO_DEVICE names\n"
    "another drive or a disc image).\n";

} // namespace

int main(int argc, char** argv) {
    const TCommandLine line = ReadCommandLine(argc, argv, "PipquillProject", about, false);
    if (!line.run)
        return line.exitCode;
    // Nothing in this window takes typed text: no compose table is read at start-up.
    Application->TakesTextInput = false;
    return RunApplication<TMiniRemote>("pipquill", "pipquill", Form1, {"pipquill", "Pipquill"});
}
