// What the class library asks of the X window system directly, where FLTK offers no call.
#pragma once

class Fl_Window;

// Opens the display for a program that takes no typed text. The input method that FLTK opens with
// the display then gets an empty compose table instead of the locale's: under a UTF-8 locale,
// parsing that table is about a third of the time a small FLTK window takes to appear. Keys still
// arrive as their characters (without an input context); only compose and dead-key sequences no
// longer combine, and such a program has no field to type them into. Does nothing once the
// display is open.
void OpenDisplayWithoutTextInput();

// Opens the display for a program that takes typed text, with the compose table's parsed copy kept
// in the program's cache folder (~/.cache/PROGRAM/compose, XCOMPOSECACHE for the run): libX11 then
// reads the copy instead of parsing the locale's table at every start and at every reopening of
// the input method. libX11 keeps such a copy only in a folder the user names (XCOMPOSECACHE,
// ~/.compose-cache), never for root, and renews it when the table changes or after a day; a
// user's own choice stands. Does nothing once the display is open.
void OpenDisplayWithComposeCache();
// What it sets before opening the display: XCOMPOSECACHE, to that folder, made if missing.
void OfferComposeCache();

// Opens the display and reads the X resources now, once for the run. libX11 reads them (the
// RESOURCE_MANAGER property, else ~/.Xdefaults, and the host's own file) at the first question
// and keeps what it read; but when there are none at all it keeps nothing, and reads the files again
// at every question: FLTK, Xft and Xcursor ask a score of times while a window comes up. An empty
// set of resources in their place keeps that answer too.
void ReadXResourcesOnce();

// Shows a window without decorations as a window of the task bar: FLTK marks such a window
// "skip taskbar", and window managers then neither list it nor give it the focus when it appears.
void ShowInTaskBar(Fl_Window* window);

// Sends the requests waiting in the connection's buffer now. FLTK sends a newly shown window's
// map request only when it next waits for events, after drawing whatever needs it; sent at once,
// the window appears while the drawing is done, and is drawn on its first expose.
void SendPendingRequests();

// Shows a top-level window as a modal dialog box of `owner` (nullptr: of no other window), so that
// a window manager frames it as one: the dialog window type, the owner it stays above
// (WM_TRANSIENT_FOR), the modal state and the frame's functions (move and close, neither minimise
// nor maximise) are on the window before the window manager first looks at it.
void ShowDialog(Fl_Window* dialog, Fl_Window* owner);
