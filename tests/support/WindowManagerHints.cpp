/*
 * Reads a window's properties back through Xlib on FLTK's own display connection, turning atoms
 * into names and leaving a hint the window lacks at its default.
 */
#include "WindowManagerHints.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

namespace {

std::vector<std::string> AtomNames(Window window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    // The 64 counts 32-bit units, so at most 64 atoms are read. Xlib returns 32-bit items as an
    // array of longs, which is what the cast to Atom relies on.
    if (XGetWindowProperty(fl_display, window, XInternAtom(fl_display, property, False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &remaining, &data) != Success)
        return names;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    // A missing property still returns Success, with type None; the type check keeps the loop off
    // its data.
    for (unsigned long i = 0; type == XA_ATOM && i < count; ++i) {
        char* name = XGetAtomName(fl_display, atoms[i]);
        names.emplace_back(name);
        XFree(name);
    }
    if (data)
        XFree(data);
    return names;
}

} // namespace

unsigned long XWindowOf(const Fl_Window* window) {
    return fl_xid(window);
}

WindowManagerHints ReadWindowManagerHints(const Fl_Window* window) {
    const Window xid = fl_xid(window);
    WindowManagerHints hints;
    hints.windowTypes = AtomNames(xid, "_NET_WM_WINDOW_TYPE");
    hints.states = AtomNames(xid, "_NET_WM_STATE");
    Window owner = None;
    if (XGetTransientForHint(fl_display, xid, &owner))
        hints.transientFor = owner;
    XSizeHints size{};
    long supplied = 0;
    if (XGetWMNormalHints(fl_display, xid, &size, &supplied)) {
        // The flags say which sizes were given; the others stay 0.
        if (size.flags & PMinSize)
            hints.minWidth = size.min_width, hints.minHeight = size.min_height;
        if (size.flags & PMaxSize)
            hints.maxWidth = size.max_width, hints.maxHeight = size.max_height;
    }
    return hints;
}
