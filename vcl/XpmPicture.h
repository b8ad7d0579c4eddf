// A picture read from the lines of an XPM text (header, colour table, pixel rows), with colours
// written as #RRGGBB or None (transparent).
#pragma once

#include <cstdint>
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

// The picture as RGBA bytes, row by row. Pixels that are transparent in the picture, or of the
// colour `transparent`, are all 0 (so the alpha is premultiplied); the others are opaque.
std::vector<std::uint8_t> RgbaPixels(const TXpmPicture& picture, const std::optional<TRGB>& transparent = {});
