// A cursor loaded from the module's resources (what an HCURSOR points to).
#pragma once

#include <FL/Fl_Image.H>

#include <memory>

#include "XpmImage.h"

// The picture as the screen shows it: scaled pixel for pixel (Scaling.h), made at its first use.
struct TCursorImage : TXpmImage {
    mutable std::unique_ptr<Fl_Image> onScreen;
    mutable int onScreenHotX = 0, onScreenHotY = 0;
};
