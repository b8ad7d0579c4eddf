// FLTK keeps its options and its file chooser's favourites and last folders in preference files
// under ~/.fltk, and writes them whenever they are first read (their groups count as changed). The
// players keep no files of their own: the toolkit's preferences are opened under a home that names
// no folder ("/dev/null"), so they read their defaults, live in memory for the run, and every write
// of them fails without a word. The real home is back once they are open.
#pragma once

#include <functional>

// Runs `open`, which makes FLTK open preferences, with HOME naming no folder. HOME is changed in
// place, never added or removed, so that another thread reading the environment meanwhile sees one
// value or the other; without a HOME, FLTK's preferences are the system's, which users cannot
// write, and `open` runs as it is.
void OpenToolkitPreferencesInMemory(const std::function<void()>& open);

// Reads FLTK's options now, in memory; called before any window opens.
void ReadToolkitOptionsInMemory();
