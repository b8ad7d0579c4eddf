#include "XpmImage.h"

#include <FL/Fl_RGB_Image.H>

#include "Resources.h"
#include "XpmPicture.h"

TXpmImage LoadXpmResource(const std::string& name) {
    const TXpmPicture picture = ParseXpm(XpmLines(FindResourceData(name, "XPM")));
    auto* pixels = new uchar[std::size_t(picture.Width) * picture.Height * 4]();
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            if (const auto& rgb = picture.At(x, y)) {
                uchar* p = pixels + (std::size_t(y) * picture.Width + x) * 4;
                p[0] = rgb->r, p[1] = rgb->g, p[2] = rgb->b, p[3] = 255;
            }
    TXpmImage result;
    result.image = std::make_unique<Fl_RGB_Image>(pixels, picture.Width, picture.Height, 4);
    result.image->alloc_array = 1;
    result.hotX = picture.HotX;
    result.hotY = picture.HotY;
    return result;
}
