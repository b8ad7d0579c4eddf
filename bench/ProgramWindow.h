// What the start-up benchmarks do with the program they start: watch for its first top-level window,
// ask that window to close as a window manager's close button does, and wait for the program to end.
#pragma once

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>

namespace bench {

// Seconds on the monotonic clock (std::chrono::steady_clock), as the sound recorder counts them.
inline double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The first top-level window (not override-redirect) mapped after open(), learnt from the root
// window's SubstructureNotify, and when it was seen.
class WindowWatch {
  public:
    bool open() {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            return false;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
        return true;
    }
    ~WindowWatch() {
        if (display_)
            XCloseDisplay(display_);
    }
    // The connection's descriptor, for a forked child to close; -1 when not open.
    int descriptor() const { return display_ ? ConnectionNumber(display_) : -1; }

    // Waits until the window is mapped or `deadline` (Seconds()) has passed; whether it was.
    bool waitMapped(double deadline) {
        while (display_ && !window_) {
            while (!window_ && XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display_) &&
                    !event.xmap.override_redirect) {
                    window_ = event.xmap.window;
                    mappedAt_ = Seconds();
                }
            }
            const double left = deadline - Seconds();
            if (window_ || left <= 0)
                break;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left * 1000) + 1);
        }
        return window_ != 0;
    }
    double mappedAt() const { return mappedAt_; }

    // WM_DELETE_WINDOW to the window mapped.
    void askToClose() {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window_;
        close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window_, False, NoEventMask, &close);
        XFlush(display_);
    }

  private:
    Display* display_ = nullptr;
    Window window_ = 0;
    double mappedAt_ = 0;
};

// Waits up to `seconds` for the child to end: its status as a shell gives it (128 + N when ended by
// signal N), or none when it had to be killed.
inline std::optional<int> WaitEnd(pid_t child, double seconds) {
    const double deadline = Seconds() + seconds;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Seconds() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return std::nullopt;
        }
        usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace bench
