// A one-pixel rectangle outline in one colour, drawn with the painter.
#pragma once

#include "Painter.h"

void Outline(TPainter& painter, int x, int y, int w, int h, TColor color);
