#include "Painter.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>
#include <algorithm>
#include <cmath>
#include <vector>

#include "FontMap.h"
#include "Glyph.h"
#include "Scaling.h"

namespace {

void SetColor(TColor color) {
    const TRGB rgb = ColorToRGB(color);
    fl_color(rgb.r, rgb.g, rgb.b);
}

// One ring of a 3-D edge, `t` screen pixels thick (a pixel of the class library's): the top and
// left sides in one colour, the bottom and right ones (which own the top-right and bottom-left
// corners) in the other.
void EdgeRing(const TDeviceBox& box, int t, TColor topLeft, TColor bottomRight) {
    if (box.w <= 0 || box.h <= 0)
        return;
    SetColor(topLeft);
    fl_rectf(box.x, box.y, box.w, t);
    fl_rectf(box.x, box.y, t, box.h);
    SetColor(bottomRight);
    fl_rectf(box.x, box.y + box.h - t, box.w, t);
    fl_rectf(box.x + box.w - t, box.y, t, box.h);
}

// The box `rings` rings in from `box`.
TDeviceBox Inset(const TDeviceBox& box, int rings) {
    const int by = rings * LineWidth();
    return {box.x + by, box.y + by, box.w - 2 * by, box.h - 2 * by};
}

// The font at its size on the screen; with a text, at the size that draws it (FittedPixelSize).
void SelectFont(const TFont& font, const std::string* text = nullptr) {
    fl_open_display();
    const int size = Scaled(font.PixelSize() > 0 ? font.PixelSize() : 11);
    if (text)
        FittedPixelSize(font, *text, size);
    else
        fl_font(static_cast<Fl_Font>(FontIndex(font)), size);
}

// A character of a text: where its bytes are and how far it advances, in the selected font.
struct Character {
    std::size_t offset, length;
    double advance;
};

std::vector<Character> Characters(const std::string& text) {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = std::min<std::size_t>(fl_utf8len1(text[i]), text.size() - i);
        characters.push_back({i, length, fl_width(text.data() + i, static_cast<int>(length))});
        i += length;
    }
    return characters;
}

// How a text is laid out in at most `maxWidth` pixels in the selected font: the pixels taken off
// each advance but the last, and the width that leaves.
struct Fit {
    int tightening;
    int width;
};

Fit FitText(const std::string& text, int maxWidth) {
    const int natural = static_cast<int>(std::lround(fl_width(text.c_str(), static_cast<int>(text.size()))));
    if (natural <= maxWidth)
        return {0, natural};
    const std::vector<Character> characters = Characters(text);
    const int gaps = static_cast<int>(characters.size()) - 1;
    if (gaps <= 0)
        return {0, natural};
    double advances = 0;
    for (const Character& c : characters)
        advances += c.advance;
    const int spaced = static_cast<int>(std::lround(advances));
    const int needed = (spaced - maxWidth + gaps - 1) / gaps;
    const int most = static_cast<int>(advances / characters.size() / 4);
    const int tightening = std::clamp(needed, 0, most);
    if (tightening == 0)
        return {0, natural};
    return {tightening, spaced - gaps * tightening};
}

// Draws the text one character at a time from (x, baseline), each advance shortened by `tightening`.
void DrawTightened(const std::string& text, int x, int baseline, int tightening) {
    double pen = 0;
    int index = 0;
    for (const Character& c : Characters(text)) {
        const int at = x + static_cast<int>(std::lround(pen)) - index++ * tightening;
        fl_draw(text.data() + c.offset, static_cast<int>(c.length), at, baseline);
        pen += c.advance;
    }
}

} // namespace

TDeviceBox TPainter::Box(int x, int y, int w, int h) const {
    const TScaledRun across = ScaledRun(x, w), down = ScaledRun(y, h);
    return {ox_ + across.from, oy_ + down.from, across.length, down.length};
}

void TPainter::FillRect(int x, int y, int w, int h, TColor color) {
    if (w <= 0 || h <= 0)
        return;
    SetColor(color);
    const TDeviceBox box = Box(x, y, w, h);
    fl_rectf(box.x, box.y, box.w, box.h);
}

// A line of the class library's pixels: each of them a square of the screen's.
void TPainter::Line(int x1, int y1, int x2, int y2, TColor color) {
    SetColor(color);
    const int t = LineWidth();
    if (t == 1) {
        fl_line(ox_ + x1, oy_ + y1, ox_ + x2, oy_ + y2);
        return;
    }
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i) {
        const int x = steps == 0 ? x1 : x1 + (x2 - x1) * i / steps;
        const int y = steps == 0 ? y1 : y1 + (y2 - y1) * i / steps;
        fl_rectf(ox_ + Scaled(x), oy_ + Scaled(y), t, t);
    }
}

void TPainter::Frame(int x, int y, int w, int h, TColor color) {
    if (w <= 0 || h <= 0)
        return;
    EdgeRing(Box(x, y, w, h), LineWidth(), color, color);
}

void TPainter::Bevel(int x, int y, int w, int h, TBevelStyle style, int width) {
    const bool raised = style == TBevelStyle::Raised;
    const TDeviceBox box = Box(x, y, w, h);
    for (int i = 0; i < width; ++i)
        EdgeRing(Inset(box, i), LineWidth(), raised ? clBtnHighlight : clBtnShadow,
                 raised ? clBtnShadow : clBtnHighlight);
}

void TPainter::DialogFrame(int x, int y, int w, int h) {
    const TDeviceBox box = Box(x, y, w, h);
    EdgeRing(box, LineWidth(), cl3DLight, cl3DDkShadow);
    EdgeRing(Inset(box, 1), LineWidth(), clBtnHighlight, clBtnShadow);
    EdgeRing(Inset(box, 2), LineWidth(), clBtnFace, clBtnFace);
}

void TPainter::ButtonFrame(int x, int y, int w, int h, bool down) {
    const TDeviceBox box = Box(x, y, w, h);
    FillRect(x + 2, y + 2, w - 4, h - 4, clBtnFace);
    if (down) {
        EdgeRing(box, LineWidth(), cl3DDkShadow, clBtnHighlight);
        EdgeRing(Inset(box, 1), LineWidth(), clBtnShadow, cl3DLight);
    } else {
        EdgeRing(box, LineWidth(), clBtnHighlight, cl3DDkShadow);
        EdgeRing(Inset(box, 1), LineWidth(), cl3DLight, clBtnShadow);
    }
}

void TPainter::FocusRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    SetColor(clBlack);
    const int t = LineWidth();
    const auto dot = [&](int px, int py) { fl_rectf(ox_ + Scaled(px), oy_ + Scaled(py), t, t); };
    // Every other pixel along the four sides.
    for (int i = 0; i < w; i += 2) {
        dot(x + i, y);
        dot(x + i, y + h - 1);
    }
    for (int j = 0; j < h; j += 2) {
        dot(x, y + j);
        dot(x + w - 1, y + j);
    }
}

void TPainter::Text(int x, int y, const std::string& text, const TFont& font, TColor color, int maxWidth) {
    SelectFont(font, &text);
    SetColor(color);
    // y is the top of the text's cell; FLTK draws from the baseline.
    const int X = ox_ + Scaled(x), baseline = oy_ + Scaled(y) + fl_height() - fl_descent();
    const int deviceMaxWidth = maxWidth == std::numeric_limits<int>::max() ? maxWidth : Scaled(maxWidth);
    const Fit fit = FitText(text, deviceMaxWidth);
    if (fit.tightening > 0)
        DrawTightened(text, X, baseline, fit.tightening);
    else
        fl_draw(text.c_str(), static_cast<int>(text.size()), X, baseline);
    const int width = fit.width, t = LineWidth();
    if (font.Style & unsigned(TFontStyle::fsUnderline))
        fl_rectf(X, baseline + t, width, t);
    if (font.Style & unsigned(TFontStyle::fsStrikeOut))
        fl_rectf(X, baseline - fl_height() / 3, width, t);
}

void TPainter::Glyph(const TGlyph& glyph, int x, int y, bool enabled) {
    glyph.Draw(ox_ + Scaled(x), oy_ + Scaled(y), enabled);
}

bool TPainter::CanMeasureText() {
    return fl_display != nullptr && Fl::first_window() != nullptr;
}

// Measures are in the class library's pixels: the screen's, scaled back.
int TPainter::TextWidth(const std::string& text, const TFont& font) {
    SelectFont(font, &text);
    const double width = fl_width(text.c_str(), static_cast<int>(text.size()));
    return static_cast<int>(std::lround(width / ScreenScale()));
}

int TPainter::FittedTextWidth(const std::string& text, const TFont& font, int maxWidth) {
    SelectFont(font, &text);
    const int deviceMaxWidth = maxWidth == std::numeric_limits<int>::max() ? maxWidth : Scaled(maxWidth);
    return static_cast<int>(std::lround(FitText(text, deviceMaxWidth).width / ScreenScale()));
}

int TPainter::TextHeight(const TFont& font) {
    SelectFont(font);
    return static_cast<int>(std::lround(fl_height() / ScreenScale()));
}
