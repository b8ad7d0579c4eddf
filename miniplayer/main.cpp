// PipquillProject: the mini CD player.
#include "MiniForm.h"
#include "playercommon/Startup.h"
#include "vcl/X11Window.h"

int main() {
    // Nothing in this window takes typed text: no compose table is read at start-up.
    OpenDisplayWithoutTextInput();
    return RunApplication("pipquill", "pipquill", Form1);
}
