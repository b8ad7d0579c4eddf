#include "detail/X11Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

Atom AtomNamed(const char* name) {
    return XInternAtom(fl_display, name, False);
}

void SetAtomProperty(Window window, const char* property, const char* value) {
    const Atom atom = AtomNamed(value);
    XChangeProperty(fl_display, window, AtomNamed(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atom), 1);
}

void SetOwner(Window window, Fl_Window* owner) {
    if (owner && owner->shown())
        XSetTransientForHint(fl_display, window, fl_xid(owner));
    else
        XDeleteProperty(fl_display, window, XA_WM_TRANSIENT_FOR);
}

// What a dialog box offers through the window manager's frame: moving and closing, under a title
// bar with its window menu; no minimising, maximising or resizing. Written without MWM_FUNC_ALL
// and MWM_DECOR_ALL, which mean "all but those listed": window managers such as openbox read only
// the plain form. (FLTK writes the "all but" form for a fixed-size window, which leaves minimise.)
void OfferOnlyMoveAndClose(Window window) {
    enum : long { functionsGiven = 1, decorationsGiven = 2 };
    enum : long { functionMove = 4, functionClose = 32 };
    enum : long { decorBorder = 2, decorTitle = 8, decorMenu = 16 };
    const long hints[5] = {functionsGiven | decorationsGiven, functionMove | functionClose,
                           decorBorder | decorTitle | decorMenu, 0, 0};
    const Atom motifHints = AtomNamed("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

// Removes one atom from a property that lists atoms, keeping the others in their order.
void RemoveAtomFromList(Window window, const char* property, const char* value) {
    const Atom list = AtomNamed(property), removed = AtomNamed(value);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(fl_display, window, list, 0, 64, False, XA_ATOM, &type, &format, &count, &left,
                           &data) != Success ||
        data == nullptr)
        return;
    const auto* atoms = reinterpret_cast<const Atom*>(data); // 32-bit items arrive as longs
    std::vector<Atom> kept;
    for (unsigned long i = 0; i < count; ++i)
        if (atoms[i] != removed)
            kept.push_back(atoms[i]);
    XFree(data);
    XChangeProperty(fl_display, window, list, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kept.data()), static_cast<int>(kept.size()));
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder and any missing parents, readable by the user alone; whether it is there. One
// look when it is, as at every start but the first.
bool MakeFolders(const std::string& path) {
    if (IsFolder(path))
        return true;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && IsFolder(path);
}

// The folder offered to libX11 for its copy of the parsed compose table, or none: libX11 keeps no
// copy for root, and uses ~/.compose-cache by itself when the user made one.
std::optional<std::string> ComposeCacheFolder() {
    const char* home = std::getenv("HOME");
    if (geteuid() == 0 || std::getenv("XCOMPOSECACHE") || !home || *home != '/' ||
        IsFolder(std::string(home) + "/.compose-cache"))
        return std::nullopt;
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const std::string base = cacheHome && *cacheHome == '/' ? cacheHome : std::string(home) + "/.cache";
    const std::string folder = base + "/" + program_invocation_short_name + "/compose";
    if (!MakeFolders(folder))
        return std::nullopt;
    return folder;
}

} // namespace

void OpenDisplayWithoutTextInput() {
    if (fl_display)
        return;
    // libX11 reads the compose table named by XCOMPOSEFILE when the input method opens, that is
    // within fl_open_display; the program's own setting is back in place before anything else runs.
    constexpr const char* composeFile = "XCOMPOSEFILE";
    const char* own = std::getenv(composeFile);
    const std::optional<std::string> saved = own ? std::optional<std::string>(own) : std::nullopt;
    setenv(composeFile, "/dev/null", 1);
    fl_open_display();
    if (saved)
        setenv(composeFile, saved->c_str(), 1);
    else
        unsetenv(composeFile);
    // Without an input context, keys are read by XLookupString, and FLTK no longer reopens the
    // input method (reading the compose table anew) whenever one of its windows is destroyed, as
    // a pop-up menu is each time it closes.
    Fl::disable_im();
}

// Set for the whole run: FLTK opens the input method again whenever one of its windows is
// destroyed (a pop-up menu, each time it closes), and every opening reads the table.
void OfferComposeCache() {
    if (const std::optional<std::string> folder = ComposeCacheFolder())
        setenv("XCOMPOSECACHE", folder->c_str(), 1);
}

void OpenDisplayWithComposeCache() {
    if (fl_display)
        return;
    OfferComposeCache();
    fl_open_display();
}

void ReadXResourcesOnce() {
    fl_open_display();
    if (!fl_display || XrmGetDatabase(fl_display))
        return;
    XGetDefault(fl_display, "Xft", "dpi"); // the first question reads them
    if (!XrmGetDatabase(fl_display))
        XrmSetDatabase(fl_display, XrmGetStringDatabase(""));
}

void ShowInTaskBar(Fl_Window* window) {
    fl_open_display();
    // FLTK creates and maps the X window in one go, marking a window without a border "skip
    // taskbar" on the way. A window manager reads that state when the window asks to be mapped,
    // and one such as openbox neither lists nor focuses such a window. Holding the server while
    // FLTK maps it and the state is taken off makes the window manager read the state without it.
    XGrabServer(fl_display);
    window->show();
    RemoveAtomFromList(fl_xid(window), "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR");
    XUngrabServer(fl_display);
}

void ShowDialog(Fl_Window* dialog, Fl_Window* owner) {
    fl_open_display();
    // FLTK creates and maps the X window in one go, and a window manager reads the window's type
    // when the window asks to be mapped. Holding the server while FLTK maps it and the properties
    // are set makes the window manager's reading wait until they are there. (FLTK itself marks a
    // modal window transient for whichever window it showed last; the owner replaces that.)
    XGrabServer(fl_display);
    dialog->show();
    const Window window = fl_xid(dialog);
    SetAtomProperty(window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    SetAtomProperty(window, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    OfferOnlyMoveAndClose(window);
    SetOwner(window, owner);
    XUngrabServer(fl_display);
    XFlush(fl_display);
}

void SendPendingRequests() {
    if (fl_display)
        XFlush(fl_display);
}
