// taskbar_wm: the smallest window manager that keeps _NET_WM_STATE the way a desktop's window manager
// does, so that a check can read whether a task bar would list a window.
//
// It maps and configures windows exactly as they ask (no frames, no reparenting, no placement), and
// applies _NET_WM_STATE client messages (remove 0, add 1, toggle 2) to the window's _NET_WM_STATE
// property. Prints "ready" on stdout once it owns the screen; exits 1 when another window manager
// already runs. Stops on SIGTERM.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool otherManager = false;

int OnError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess)
        otherManager = true;
    return 0; // windows may vanish between an event and our request
}

std::vector<Atom> ReadState(Display* d, Window w, Atom state) {
    std::vector<Atom> atoms;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (format == 32) {
            auto* values = reinterpret_cast<Atom*>(data);
            atoms.assign(values, values + count);
        }
        XFree(data);
    }
    return atoms;
}

void ApplyState(Display* d, const XClientMessageEvent& message, Atom state) {
    std::vector<Atom> atoms = ReadState(d, message.window, state);
    const long action = message.data.l[0];
    for (int i = 1; i <= 2; ++i) {
        const Atom atom = static_cast<Atom>(message.data.l[i]);
        if (atom == None)
            continue;
        const auto found = std::find(atoms.begin(), atoms.end(), atom);
        const bool present = found != atoms.end();
        if (present && (action == 0 || action == 2))
            atoms.erase(found);
        else if (!present && (action == 1 || action == 2))
            atoms.push_back(atom);
    }
    XChangeProperty(d, message.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

} // namespace

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "taskbar_wm: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(OnError);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (otherManager) {
        std::fprintf(stderr, "taskbar_wm: another window manager is running\n");
        return 1;
    }
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    Atom features[] = {state, XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False)};
    XChangeProperty(d, root, supported, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(features), 2);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        XEvent event;
        XNextEvent(d, &event);
        switch (event.type) {
        case MapRequest:
            XMapWindow(d, event.xmaprequest.window);
            break;
        case ConfigureRequest: {
            const XConfigureRequestEvent& r = event.xconfigurerequest;
            XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &changes);
            break;
        }
        case ClientMessage:
            if (event.xclient.message_type == state && event.xclient.format == 32)
                ApplyState(d, event.xclient, state);
            break;
        default:
            break;
        }
        XFlush(d);
    }
}
