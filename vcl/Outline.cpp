/*
 * Four lines, both end points included, trace the box's outermost pixels; an empty or negative
 * size draws nothing.
 */
#include "Outline.h"

void Outline(TPainter& painter, int x, int y, int w, int h, TColor color) {
    if (w <= 0 || h <= 0)
        return;
    painter.Line(x, y, x + w - 1, y, color);
    painter.Line(x, y + h - 1, x + w - 1, y + h - 1, color);
    painter.Line(x, y, x, y + h - 1, color);
    painter.Line(x + w - 1, y, x + w - 1, y + h - 1, color);
}
