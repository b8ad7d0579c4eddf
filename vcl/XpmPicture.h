// A picture read from the lines of an XPM text (header, colour table, pixel rows), with colours
// written as #RRGGBB or None (transparent).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Graphics.h"

struct TXpmPicture {
    int Width = 0, Height = 0;
    int HotX = 0, HotY = 0;                  // the optional hot spot of the header (0, 0 when absent)
    std::vector<std::optional<TRGB>> Pixels; // row by row; std::nullopt where transparent

    const std::optional<TRGB>& At(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
};

// Throws EReadError when the lines are not such a picture.
TXpmPicture ParseXpm(const std::vector<std::string>& lines);
