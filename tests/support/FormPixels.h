// A form's window as it shows on the screen, read back for tests of what it draws.
#pragma once

#include <vector>

#include "vcl/Forms.h"
#include "vcl/Graphics.h"

// Whether the form's window has drawn all it was asked to draw.
bool FormDrawn(const TForm& form);
// The pixels of a box of the form's window (in window coordinates), row by row, as on the screen
// once everything asked for is drawn.
std::vector<TRGB> ReadFormPixels(const TForm& form, int x, int y, int w, int h);

// Where a control's widget is in its window, in the screen's pixels.
struct TScreenBox {
    int x, y, w, h;
    bool operator==(const TScreenBox&) const = default;
};
TScreenBox ScreenBoxOf(const TControl& control);
