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
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProgramWindow.h"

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
    bench::WindowWatch windows;
    if (!windows.open()) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }

    const double start = bench::Seconds();
    const pid_t child = fork();
    if (child == 0) {
        close(windows.descriptor());
        execvp(argv[first], argv + first);
        std::perror("startup_probe: exec");
        _exit(127);
    }
    if (!windows.waitMapped(start + 10)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::printf("map_ms none exit none\n");
        return 1;
    }
    usleep(settleMs * 1000);
    windows.askToClose();
    const std::optional<int> status = bench::WaitEnd(child, 5);
    const double mappedMs = (windows.mappedAt() - start) * 1000;
    if (!status) {
        std::printf("map_ms %.2f exit 137 (killed)\n", mappedMs);
        return 1;
    }
    std::printf("map_ms %.2f exit %d\n", mappedMs, *status);
    return 0;
}
