/*
 * Sends button, motion and key events through XTest, so that they reach whichever window the X
 * server picks. Each call waits until the server has handled its requests, but the program sees
 * the events only once its event loop runs.
 */
#include "FakeInput.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/XTest.h>

void SetLeftMouseButton(bool down) {
    SetMouseButton(1, down);
}

void SetMouseButton(int button, bool down) {
    fl_open_display();
    XTestFakeButtonEvent(fl_display, button, down, CurrentTime);
    XSync(fl_display, False);
}

void MovePointerTo(int screenX, int screenY) {
    fl_open_display();
    XTestFakeMotionEvent(fl_display, fl_screen, screenX, screenY, CurrentTime);
    XSync(fl_display, False);
}

void ClickMouseButton(int button) {
    SetMouseButton(button, true);
    SetMouseButton(button, false);
}

void TypeKey(const char* keyName) {
    fl_open_display();
    // A key code names a physical key and no modifier is pressed, so "X" types the same as "x".
    const KeyCode key = XKeysymToKeycode(fl_display, XStringToKeysym(keyName));
    XTestFakeKeyEvent(fl_display, key, True, CurrentTime);
    XTestFakeKeyEvent(fl_display, key, False, CurrentTime);
    XSync(fl_display, False);
}
