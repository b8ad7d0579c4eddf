// tonequill: the desk player.
#include "DeskForm.h"
#include "playercommon/Startup.h"

int main() {
    return RunApplication("tonequill98", "tonequill", Form1);
}
