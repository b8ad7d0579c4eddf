// Pictures held as XPM resources, turned into FLTK images for window icons and cursors.
#pragma once

#include <memory>
#include <string>

class Fl_RGB_Image;

struct TXpmImage {
    std::unique_ptr<Fl_RGB_Image> image; // RGBA; transparent pixels are all 0 (premultiplied)
    int hotX = 0, hotY = 0;              // the hot spot given in the XPM header, else 0, 0
};

// Throws EResNotFound when the resource is missing and EReadError when it is not a picture.
TXpmImage LoadXpmResource(const std::string& name);
