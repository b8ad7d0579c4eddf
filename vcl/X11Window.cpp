#include "X11Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

Atom AtomNamed(const char* name) {
    return XInternAtom(fl_display, name, False);
}

void SetAtomProperty(Window window, const char* property, const char* value) {
    const Atom atom = AtomNamed(value);
    XChangeProperty(fl_display, window, AtomNamed(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atom), 1);
}

void SetOwner(Window window, Fl_Window* owner) {
    if (owner && owner->shown())
        XSetTransientForHint(fl_display, window, fl_xid(owner));
    else
        XDeleteProperty(fl_display, window, XA_WM_TRANSIENT_FOR);
}

} // namespace

void OpenDisplayWithoutTextInput() {
    if (fl_display)
        return;
    // libX11 reads the compose table named by XCOMPOSEFILE when the input method opens, that is
    // within fl_open_display; the program's own setting is back in place before anything else runs.
    constexpr const char* composeFile = "XCOMPOSEFILE";
    const char* own = std::getenv(composeFile);
    const std::optional<std::string> saved = own ? std::optional<std::string>(own) : std::nullopt;
    setenv(composeFile, "/dev/null", 1);
    fl_open_display();
    if (saved)
        setenv(composeFile, saved->c_str(), 1);
    else
        unsetenv(composeFile);
    // Without an input context, keys are read by XLookupString, and FLTK no longer reopens the
    // input method (reading the compose table anew) whenever one of its windows is destroyed, as
    // a pop-up menu is each time it closes.
    Fl::disable_im();
}

void ShowInTaskBar(Fl_Window* window) {
    Display* display = fl_display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = fl_xid(window);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0; // remove
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False));
    event.xclient.data.l[3] = 1; // from a normal application
    XSendEvent(display, RootWindow(display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void ShowDialog(Fl_Window* dialog, Fl_Window* owner) {
    fl_open_display();
    // FLTK creates and maps the X window in one go, and a window manager reads the window's type
    // when the window asks to be mapped. Holding the server while FLTK maps it and the properties
    // are set makes the window manager's reading wait until they are there. (FLTK itself marks a
    // modal window transient for whichever window it showed last; the owner replaces that.)
    XGrabServer(fl_display);
    dialog->show();
    const Window window = fl_xid(dialog);
    SetAtomProperty(window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    SetAtomProperty(window, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    SetOwner(window, owner);
    XUngrabServer(fl_display);
    XFlush(fl_display);
}

void SendPendingRequests() {
    if (fl_display)
        XFlush(fl_display);
}
