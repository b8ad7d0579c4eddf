#include "FakeInput.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/XTest.h>

void SetLeftMouseButton(bool down) {
    fl_open_display();
    XTestFakeButtonEvent(fl_display, 1, down, CurrentTime);
    XSync(fl_display, False);
}
