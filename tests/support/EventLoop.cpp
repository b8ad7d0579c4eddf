#include "EventLoop.h"

#include <FL/Fl.H>
#include <X11/Xlib.h>

#include <chrono>

bool RunEventLoopUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        Fl::wait(0.01);
    }
    return true;
}

void ProcessPendingEvents() {
    Fl::check();
}

bool AnyWindowShown() {
    return Fl::first_window() != nullptr;
}

// FLTK's key numbers are X's key symbols.
void OfferShortcutKey(const char* keyName) {
    Fl::e_keysym = static_cast<int>(XStringToKeysym(keyName));
    Fl::handle(FL_SHORTCUT, Fl::first_window());
}
