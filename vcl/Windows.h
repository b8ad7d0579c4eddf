// The few window-system calls, codes and flags that programs use directly.
#pragma once

#include <cstdint>

using HINSTANCE = const struct TModule*;
struct TCursorImage;
using HCURSOR = const TCursorImage*;

// The running executable's module (its resources).
extern const HINSTANCE HInstance;

// Virtual keys.
constexpr int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04, VK_TAB = 0x09, VK_RETURN = 0x0D,
              VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
              VK_DOWN = 0x28;

// The state of a key or mouse button at this moment, asked of the window system: the high bit
// (0x8000) is set while it is down.
std::int16_t GetAsyncKeyState(int virtualKey);

// A cursor resource of the module: a monochrome picture with its hot spot. nullptr when the module
// has no such resource.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);

// Closes the pop-up menu that is open, if one is, as Escape would: nothing is chosen. While a menu
// is open it holds the mouse and the keyboard, so a window opened meanwhile (a message box shown
// from a timer) could not be answered.
void EndMenu();

// Message-box flags.
constexpr unsigned MB_OK = 0x0000, MB_ICONSTOP = 0x0010, MB_ICONERROR = MB_ICONSTOP,
                   MB_ICONEXCLAMATION = 0x0030, MB_ICONWARNING = MB_ICONEXCLAMATION,
                   MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;

// Window messages and hit-test codes.
constexpr unsigned WM_CLOSE = 0x0010, WM_NCHITTEST = 0x0084;
constexpr int HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2;

// Window styles.
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                        WS_CAPTION = WS_BORDER | WS_DLGFRAME, WS_SYSMENU = 0x00080000,
                        WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
                        WS_CLIPSIBLINGS = 0x04000000, DS_MODALFRAME = 0x80;
constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x0001, WS_EX_WINDOWEDGE = 0x0100, WS_EX_TOOLWINDOW = 0x0080;

struct TMessage {
    unsigned Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
    // For WM_NCHITTEST: the point in screen coordinates.
    int XPos() const { return static_cast<std::int16_t>(LParam & 0xFFFF); }
    int YPos() const { return static_cast<std::int16_t>((LParam >> 16) & 0xFFFF); }
};
