// PipquillProject: the mini CD player.
#include "MiniForm.h"
#include "deskplayer/Startup.h"

int main() {
    return RunApplication("pipquill", Form1);
}
