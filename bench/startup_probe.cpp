// startup_probe: how long a program takes from exec to its first window being mapped.
//
//   startup_probe [--settle-ms N] -- COMMAND [ARGS...]
//
// Listens on the root window for SubstructureNotify before starting anything, then forks and execs
// COMMAND and waits for the MapNotify of the first top-level window that is not override-redirect.
// After N milliseconds more (default 500, so that the program has drawn its window) it asks that
// window to close (WM_DELETE_WINDOW) and waits for the program to end; a program that has not ended
// 5 s later is killed. Prints "map_ms <milliseconds> exit <status>". Exit status 0 when a window was
// mapped and the program ended by itself, 1 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CloseWindow.h"

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Waits for the next X event, up to deadline; false on timeout.
bool NextEvent(Display* d, XEvent& event, double deadline) {
    while (!XPending(d)) {
        const double left = deadline - Now();
        if (left <= 0)
            return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left * 1000) + 1);
    }
    XNextEvent(d, &event);
    return true;
}

int WaitEnd(pid_t child, double seconds, bool& killed) {
    const double deadline = Now() + seconds;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            killed = true;
            break;
        }
        usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char** argv) {
    int settleMs = 500;
    int first = 1;
    if (first + 1 < argc && !std::strcmp(argv[first], "--settle-ms")) {
        settleMs = std::atoi(argv[first + 1]);
        first += 2;
    }
    if (first < argc && !std::strcmp(argv[first], "--"))
        ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: startup_probe [--settle-ms N] -- COMMAND [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(d));
        execvp(argv[first], argv + first);
        std::perror("startup_probe: exec");
        _exit(127);
    }
    XEvent event;
    Window window = 0;
    double mapped = 0;
    while (!window && NextEvent(d, event, start + 10)) {
        if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
            mapped = Now();
            window = event.xmap.window;
        }
    }
    bool killed = false;
    if (!window) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::printf("map_ms none exit none\n");
        return 1;
    }
    usleep(settleMs * 1000);
    bench::AskToClose(d, window);
    const int status = WaitEnd(child, 5, killed);
    std::printf("map_ms %.2f exit %d%s\n", (mapped - start) * 1000, status, killed ? " (killed)" : "");
    XCloseDisplay(d);
    return killed ? 1 : 0;
}
