// cursorprobe: prints the cursor the X server shows now: "WIDTHxHEIGHT hot X,Y lit N", where N
// counts the opaque pixels of its picture (XFixes).
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor)
        return 1;
    int lit = 0;
    for (int i = 0; i < cursor->width * cursor->height; ++i)
        lit += (cursor->pixels[i] >> 24) != 0;
    std::printf("%dx%d hot %d,%d lit %d\n", cursor->width, cursor->height, cursor->xhot, cursor->yhot, lit);
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
