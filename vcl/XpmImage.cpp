#include "XpmImage.h"

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <cstdio>
#include <vector>

#include "Resources.h"
#include "SysUtils.h"

namespace {

// The hot spot is the optional fifth and sixth number of the XPM header line.
void ReadHotSpot(const std::string& header, int& x, int& y) {
    int w, h, colors, chars;
    if (std::sscanf(header.c_str(), "%d %d %d %d %d %d", &w, &h, &colors, &chars, &x, &y) != 6)
        x = y = 0;
}

std::unique_ptr<Fl_RGB_Image> PremultipliedCopy(const Fl_RGB_Image& source) {
    const int w = source.w(), h = source.h(), d = source.d();
    auto* pixels = new uchar[w * h * 4];
    const auto* in = reinterpret_cast<const uchar*>(source.data()[0]);
    for (int i = 0; i < w * h; ++i) {
        const uchar alpha = d == 4 ? in[i * d + 3] : 255;
        for (int c = 0; c < 3; ++c)
            pixels[i * 4 + c] = static_cast<uchar>(in[i * d + c] * alpha / 255);
        pixels[i * 4 + 3] = alpha;
    }
    auto image = std::make_unique<Fl_RGB_Image>(pixels, w, h, 4);
    image->alloc_array = 1;
    return image;
}

} // namespace

TXpmImage LoadXpmResource(const std::string& name) {
    const std::vector<std::string> lines = XpmLines(FindResourceData(name, "XPM"));
    if (lines.empty())
        throw EReadError("Resource " + name + " is not a picture");
    std::vector<const char*> data;
    for (const std::string& line : lines)
        data.push_back(line.c_str());
    Fl_Pixmap pixmap(data.data());
    if (pixmap.w() <= 0 || pixmap.h() <= 0)
        throw EReadError("Resource " + name + " is not a picture");
    Fl_RGB_Image rgba(&pixmap);
    TXpmImage result;
    result.image = PremultipliedCopy(rgba);
    ReadHotSpot(lines.front(), result.hotX, result.hotY);
    return result;
}
