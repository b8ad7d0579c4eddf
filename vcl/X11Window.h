// What the class library asks of the X window system directly, where FLTK offers no call.
#pragma once

class Fl_Window;

// A window without decorations is skipped by task bars; this asks the window manager to list
// it again (removes _NET_WM_STATE_SKIP_TASKBAR).
void ShowInTaskBar(Fl_Window* window);
