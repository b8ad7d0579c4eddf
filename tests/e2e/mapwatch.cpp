// mapwatch: tells, as they happen, which top-level windows are mapped and unmapped on the display,
// so that a check can tell what showed before what, however briefly it showed.
//
// Prints "ready" once it listens, then one line per event on the root window's children:
// "map ID override 0|1" and "unmap ID" (ID in decimal, as xdotool prints window ids). On SIGUSR1 it
// makes a round trip to the display, prints every event the display had sent until then and
// "sync N" (N counts the signals from 1), so that a check knows the log is complete up to that
// moment. Each line is flushed at once. Runs until it is stopped (SIGTERM) or the display goes away.
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>

#include <cstdio>

namespace {

volatile sig_atomic_t syncAsked = 0;

void OnSync(int) {
    syncAsked = 1;
}

void PrintPending(Display* d, Window root) {
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == MapNotify && event.xmap.event == root)
            std::printf("map %lu override %d\n", event.xmap.window, event.xmap.override_redirect ? 1 : 0);
        else if (event.type == UnmapNotify && event.xunmap.event == root)
            std::printf("unmap %lu\n", event.xunmap.window);
    }
    std::fflush(stdout);
}

} // namespace

int main() {
    struct sigaction action {};
    action.sa_handler = OnSync;
    sigaction(SIGUSR1, &action, nullptr);

    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "mapwatch: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (unsigned syncs = 0;;) {
        PrintPending(d, root);
        if (syncAsked) {
            syncAsked = 0;
            XSync(d, False);
            PrintPending(d, root);
            std::printf("sync %u\n", ++syncs);
            std::fflush(stdout);
        }
        // A signal interrupts the wait; the timeout covers one that comes just before it.
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 100);
        if (fd.revents & (POLLHUP | POLLERR))
            return 0;
    }
}
