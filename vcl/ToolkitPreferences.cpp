/*
 * Runs FLTK calls that open its preferences while HOME points to /dev/null, then puts HOME back.
 */
#include "detail/ToolkitPreferences.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <string>

void OpenToolkitPreferencesInMemory(const std::function<void()>& open) {
    const char* home = std::getenv("HOME");
    if (home == nullptr) {
        open();
        return;
    }
    // A copy, because setenv may invalidate the string getenv returned.
    const std::string saved = home;
    setenv("HOME", "/dev/null", 1);
    open();
    setenv("HOME", saved.c_str(), 1);
}

// The first question reads every option, once for the run.
void ReadToolkitOptionsInMemory() {
    OpenToolkitPreferencesInMemory([] { Fl::option(Fl::OPTION_VISIBLE_FOCUS); });
}
