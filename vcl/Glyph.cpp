#include "Glyph.h"

#include <FL/Fl_RGB_Image.H>

#include <algorithm>

#include "Scaling.h"
#include "detail/XpmImage.h"

namespace {

using Rgba = std::vector<std::uint8_t>;

void Put(Rgba& image, int width, int x, int y, TRGB color) {
    std::uint8_t* p = &image[(std::size_t(y) * width + x) * 4];
    p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = 255;
}

// The picture's pixels with those of its lower-left colour made transparent (all 0).
Rgba EnabledLook(const TXpmImage& picture) {
    const int width = picture.Width(), height = picture.Height();
    const std::optional<TRGB> ground = picture.Pixel(0, height - 1);
    Rgba image(std::size_t(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const std::optional<TRGB> c = picture.Pixel(x, y); c && c != ground)
                Put(image, width, x, y, *c);
    return image;
}

bool Dark(const std::uint8_t* p) {
    return p[3] && !(p[0] >= 192 && p[1] >= 192 && p[2] >= 192);
}

// The disabled look: each dark pixel becomes a shadow-grey pixel with a highlight pixel one down and
// to the right beneath it, as if embossed; light pixels vanish.
Rgba DisabledLook(const Rgba& enabled, int width, int height) {
    Rgba image(enabled.size(), 0);
    auto dark = [&](int x, int y) { return Dark(&enabled[(std::size_t(y) * width + x) * 4]); };
    for (int y = 0; y + 1 < height; ++y)
        for (int x = 0; x + 1 < width; ++x)
            if (dark(x, y))
                Put(image, width, x + 1, y + 1, ColorToRGB(clBtnHighlight));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dark(x, y))
                Put(image, width, x, y, ColorToRGB(clBtnShadow));
    return image;
}

// The picture at the screen's scale, pixel for pixel: each screen pixel takes the colour of the
// picture's pixel it lies in, so that edges stay sharp at any scale (whole scales repeat each
// pixel; others repeat some one time more than their neighbours).
Rgba ScaledLook(const Rgba& look, int width, int height, int scaledWidth, int scaledHeight) {
    Rgba image(std::size_t(scaledWidth) * scaledHeight * 4);
    for (int y = 0; y < scaledHeight; ++y) {
        const int from = std::min(height - 1, y * height / scaledHeight);
        for (int x = 0; x < scaledWidth; ++x) {
            const int column = std::min(width - 1, x * width / scaledWidth);
            std::copy_n(&look[(std::size_t(from) * width + column) * 4], 4,
                        &image[(std::size_t(y) * scaledWidth + x) * 4]);
        }
    }
    return image;
}

} // namespace

// The looks as drawn: at the screen's scale.
struct TGlyph::Images {
    Rgba enabledPixels, disabledPixels; // the looks scaled, when the scale is not 1
    Fl_RGB_Image enabled, disabled;
    Images(const Rgba& e, const Rgba& d, int w, int h, int scaledW, int scaledH)
        : enabledPixels(scaledW == w && scaledH == h ? Rgba() : ScaledLook(e, w, h, scaledW, scaledH)),
          disabledPixels(scaledW == w && scaledH == h ? Rgba() : ScaledLook(d, w, h, scaledW, scaledH)),
          enabled(enabledPixels.empty() ? e.data() : enabledPixels.data(), scaledW, scaledH, 4),
          disabled(disabledPixels.empty() ? d.data() : disabledPixels.data(), scaledW, scaledH, 4) {}
};

// The enabled look is the picture itself, the lower-left pixel's colour showing what is beneath.
TGlyph::TGlyph(const TXpmImage& picture)
    : width_(picture.Width()), height_(picture.Height()), enabled_(EnabledLook(picture)),
      disabled_(DisabledLook(enabled_, width_, height_)) {}

// Made at the first drawing, when the scale is known (it needs the display).
TGlyph::Images& TGlyph::Drawn() const {
    if (!images_)
        images_ =
            std::make_unique<Images>(enabled_, disabled_, width_, height_, Scaled(width_), Scaled(height_));
    return *images_;
}

TGlyph::~TGlyph() = default;

std::shared_ptr<const TGlyph> TGlyph::FromXpm(const std::vector<std::string>& lines) {
    return std::make_shared<const TGlyph>(ReadXpm(lines));
}

std::shared_ptr<const TGlyph> TGlyph::FromResource(const std::string& name) {
    return std::make_shared<const TGlyph>(LoadXpmResource(name));
}

std::optional<TRGB> TGlyph::Pixel(int x, int y, bool enabled) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return std::nullopt;
    const std::uint8_t* p = &(enabled ? enabled_ : disabled_)[(std::size_t(y) * width_ + x) * 4];
    if (p[3] == 0)
        return std::nullopt;
    return TRGB{p[0], p[1], p[2]};
}

void TGlyph::Draw(int windowX, int windowY, bool enabled) const {
    Images& images = Drawn();
    (enabled ? images.enabled : images.disabled).draw(windowX, windowY);
}
