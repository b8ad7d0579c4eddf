// Press and hover of a push button, one behaviour for every button of the class library (speed
// buttons, bitmap buttons, the message box's OK button): the left mouse button going down on an
// enabled button presses it; while it is held the button shows down with the pointer inside it and
// up once the pointer leaves; letting go inside is a click, anywhere else nothing. The button passes
// its mouse events on, paints from ShowsDown() and Hovered(), and repaints when told to.
#pragma once

#include <functional>

#include "Controls.h"

class TButtonPress {
  public:
    // `repaint` runs whenever the press or the hover changes.
    explicit TButtonPress(std::function<void()> repaint) : repaint_(std::move(repaint)) {}

    bool Pressed() const { return pressed_; } // the left button went down on it and is still held
    bool Hovered() const { return hovered_; } // the pointer is over it
    bool ShowsDown() const { return pressed_ && hovered_; }

    // A press begins with the left button on an enabled button; returns whether one began.
    bool MouseDown(TMouseButton button, bool enabled);
    void MouseMove(bool inside) { SetHovered(inside); }
    // Ends the press; returns whether it was a click (the left button let go inside).
    bool MouseUp(TMouseButton button, bool inside);
    void MouseEnter() { SetHovered(true); }
    void MouseLeave() { SetHovered(false); }
    // Ends a press without a click: the button was disabled while held.
    void Cancel() { SetPressed(false); }

  private:
    void SetPressed(bool pressed);
    void SetHovered(bool hovered);
    std::function<void()> repaint_;
    bool pressed_ = false, hovered_ = false;
};
