#include "Windows.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <map>
#include <memory>
#include <string>

#include "Resources.h"
#include "detail/CursorImage.h"

// The executable's module: its resources, and the cursors loaded from them, which live as long
// as the program (as shared cursor resources do).
struct TModule {
    mutable std::map<std::string, std::unique_ptr<TCursorImage>> cursors;
};

namespace {
const TModule theModule;
}

const HINSTANCE HInstance = &theModule;

std::int16_t GetAsyncKeyState(int virtualKey) {
    fl_open_display();
    Window root, child;
    int rootX, rootY, winX, winY;
    unsigned mask = 0;
    XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &rootX, &rootY, &winX, &winY,
                  &mask);
    const unsigned button = virtualKey == VK_LBUTTON   ? Button1Mask
                            : virtualKey == VK_MBUTTON ? Button2Mask
                            : virtualKey == VK_RBUTTON ? Button3Mask
                                                       : 0;
    return (mask & button) ? static_cast<std::int16_t>(0x8000) : 0;
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    if (!instance || !name || !HasResource(name, "XPM"))
        return nullptr;
    auto& slot = instance->cursors[name];
    if (!slot) {
        fl_open_display();
        auto cursor = std::make_unique<TCursorImage>();
        static_cast<TXpmImage&>(*cursor) = LoadXpmResource(name);
        slot = std::move(cursor);
    }
    return slot.get();
}

void EndMenu() {
    Fl_Window* menu = Fl::grab();
    if (!menu || !menu->menu_window())
        return;
    // FLTK's menu ends on Escape, but lets go of the mouse and keyboard only once its own loop
    // returns, which waits for whatever is running now: let go here.
    const int event = Fl::e_number, key = Fl::e_keysym;
    Fl::e_keysym = FL_Escape;
    Fl::handle(FL_KEYBOARD, menu);
    Fl::grab(nullptr);
    Fl::e_number = event;
    Fl::e_keysym = key;
}
