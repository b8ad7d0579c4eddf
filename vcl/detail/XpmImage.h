// Pictures held as XPM text (button pictures, window icons, cursors), read by FLTK's XPM reader
// into RGBA images.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Graphics.h"

class Fl_RGB_Image;

struct TXpmImage {
    TXpmImage();
    ~TXpmImage(); // where FLTK's image class is known
    TXpmImage(TXpmImage&&) noexcept;
    TXpmImage& operator=(TXpmImage&&) noexcept;

    std::unique_ptr<Fl_RGB_Image> image; // RGBA; transparent pixels are all 0 (premultiplied)
    int hotX = 0, hotY = 0;              // the hot spot given in the XPM header, else 0, 0

    int Width() const;
    int Height() const;
    // A pixel's colour; std::nullopt where the picture is transparent, and outside it.
    std::optional<TRGB> Pixel(int x, int y) const;
};

// The picture from the lines of an XPM: header, colour table, pixel rows. A colour is anything the
// X server can name ("#RRGGBB", "black", ...); "None", and whatever is not a colour, is
// transparent. Throws EReadError when the lines are not laid out as a picture: FLTK's reader
// takes them on trust.
TXpmImage ReadXpm(const std::vector<std::string>& lines);
// The check ReadXpm makes before FLTK reads the lines: throws EReadError as it does.
void CheckXpmLayout(const std::vector<std::string>& lines);

// The picture held as resource `name`. Throws EResNotFound when the resource is missing and
// EReadError when it is not a picture.
TXpmImage LoadXpmResource(const std::string& name);
