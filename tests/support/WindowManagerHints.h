// What a top-level window tells the window manager about itself, read back from the X server.
#pragma once

#include <string>
#include <vector>

class Fl_Window;

struct WindowManagerHints {
    std::vector<std::string> windowTypes; // _NET_WM_WINDOW_TYPE, as atom names
    std::vector<std::string> states;      // _NET_WM_STATE, as atom names
    unsigned long transientFor = 0;       // WM_TRANSIENT_FOR; 0 when the window has none
    int minWidth = 0, minHeight = 0;      // WM_NORMAL_HINTS; 0 when not given
    int maxWidth = 0, maxHeight = 0;
};

// The hints of a shown window.
WindowManagerHints ReadWindowManagerHints(const Fl_Window* window);
// The X window of a shown window.
unsigned long XWindowOf(const Fl_Window* window);
