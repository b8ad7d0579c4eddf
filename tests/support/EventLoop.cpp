/*
 * Drives FLTK's event loop from a test and hands made-up events straight to the first shown
 * window, without going through the X server.
 */
#include "EventLoop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

#include <chrono>

bool RunEventLoopUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Checked after done(), so a condition that already holds succeeds even with a limit of 0.
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Waits at most 10 ms at a time, so that done() is asked again even when no event comes.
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

void PressKeyInWindow(const char* keyName) {
    auto key = static_cast<unsigned long>(XStringToKeysym(keyName));
    // XF86AudioPlay, 0x1008FF14, becomes 0xEF14: the low byte is kept.
    if (key >= 0x1008FF11 && key <= 0x1008FF30) // FLTK's own numbers of these: 0xEF11 to 0xEF30
        key = 0xEF00 + (key & 0xFF);
    Fl::e_keysym = static_cast<int>(key);
    Fl::handle(FL_KEYBOARD, Fl::first_window());
}

bool DropTextOnWindow(const std::string& text) {
    Fl_Window* window = Fl::first_window();
    // The release is sent only if the window accepted the enter.
    const bool taken = window->handle(FL_DND_ENTER) != 0 && window->handle(FL_DND_RELEASE) != 0;
    Fl::e_text = const_cast<char*>(text.c_str());
    Fl::e_length = static_cast<int>(text.size());
    window->handle(FL_PASTE);
    // FLTK's globals point into the caller's string, so they are cleared before it can go away.
    Fl::e_text = nullptr;
    Fl::e_length = 0;
    return taken;
}
