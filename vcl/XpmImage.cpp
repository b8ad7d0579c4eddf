#include "XpmImage.h"

#include <FL/Fl_RGB_Image.H>
#include <algorithm>

#include "Resources.h"
#include "XpmPicture.h"

TXpmImage LoadXpmResource(const std::string& name) {
    const TXpmPicture picture = ParseXpm(XpmLines(FindResourceData(name, "XPM")));
    const std::vector<std::uint8_t> rgba = RgbaPixels(picture);
    auto* pixels = new uchar[rgba.size()];
    std::copy(rgba.begin(), rgba.end(), pixels);
    TXpmImage result;
    result.image = std::make_unique<Fl_RGB_Image>(pixels, picture.Width, picture.Height, 4);
    result.image->alloc_array = 1;
    result.hotX = picture.HotX;
    result.hotY = picture.HotY;
    return result;
}
