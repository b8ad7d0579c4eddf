/*
 * Tracks one press from button down to release; the setters repaint only on a real change, so
 * repeated moves inside the button cost no redraw.
 */
#include "ButtonPress.h"

bool TButtonPress::MouseDown(TMouseButton button, bool enabled) {
    if (button != TMouseButton::mbLeft || !enabled)
        return false;
    // ShowsDown needs both flags, so a press sets the hover too.
    SetHovered(true);
    SetPressed(true);
    return true;
}

bool TButtonPress::MouseUp(TMouseButton button, bool inside) {
    if (button != TMouseButton::mbLeft || !pressed_)
        return false;
    SetHovered(inside);
    SetPressed(false);
    return inside;
}

void TButtonPress::SetPressed(bool pressed) {
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    repaint_();
}

void TButtonPress::SetHovered(bool hovered) {
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    repaint_();
}
