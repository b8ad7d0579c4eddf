// TGlyph: a button's picture. The colour of its lower-left pixel is transparent; it has the look
// of an enabled button and the embossed grey look the old desktop draws for a disabled one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Graphics.h"

struct TXpmImage;

class TGlyph {
  public:
    // The XPM picture held as resource `name`; throws EResNotFound when there is none.
    static std::shared_ptr<const TGlyph> FromResource(const std::string& name);
    // The picture from the lines of an XPM; throws EReadError when they are not one.
    static std::shared_ptr<const TGlyph> FromXpm(const std::vector<std::string>& lines);

    explicit TGlyph(const TXpmImage& picture);
    ~TGlyph();
    TGlyph(const TGlyph&) = delete;
    TGlyph& operator=(const TGlyph&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A pixel of the enabled or the disabled look; std::nullopt where it is transparent.
    std::optional<TRGB> Pixel(int x, int y, bool enabled) const;
    // Draws a look with its top-left corner at a point of the window being drawn (the painter's,
    // in the screen's pixels), at the screen's scale.
    void Draw(int windowX, int windowY, bool enabled) const;

  private:
    struct Images;
    Images& Drawn() const;

    int width_, height_;
    std::vector<std::uint8_t> enabled_, disabled_; // RGBA, row by row
    mutable std::unique_ptr<Images> images_;       // once drawn
};
