// The class library's message loop, run from a test.
#pragma once

#include <functional>
#include <string>

// Runs the event loop, dispatching timers and window events, until done() is true or `seconds`
// have passed; returns whether done() came true.
bool RunEventLoopUntil(const std::function<bool()>& done, double seconds);
// Handles the events and timers that are due now, without waiting for any.
void ProcessPendingEvents();
// Whether any window of the program is shown.
bool AnyWindowShown();
// Offers a key to the shown windows as a shortcut, as the loop does with a key that no control
// took: the key by its X name ("Escape", "Return", "x").
void OfferShortcutKey(const char* keyName);
// A key pressed in the first shown window, as FLTK hands it over: by its X name ("XF86AudioPlay"),
// the XF86 keys FLTK has numbers of turned into those.
void PressKeyInWindow(const char* keyName);
// Drops text on the first shown window as another program's drag and drop does: the drag enters,
// is released, and the text is pasted; whether the window took the drag.
bool DropTextOnWindow(const std::string& text);
