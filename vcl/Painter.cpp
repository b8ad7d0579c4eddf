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

namespace {

void SetColor(TColor color) {
    const TRGB rgb = ColorToRGB(color);
    fl_color(rgb.r, rgb.g, rgb.b);
}

// One ring of a 3-D edge: the top and left sides in one colour, the bottom and right ones (which
// own the top-right and bottom-left corners) in the other.
void EdgeRing(int x, int y, int w, int h, TColor topLeft, TColor bottomRight) {
    if (w <= 0 || h <= 0)
        return;
    SetColor(topLeft);
    fl_xyline(x, y, x + w - 1);
    fl_yxline(x, y, y + h - 1);
    SetColor(bottomRight);
    fl_xyline(x, y + h - 1, x + w - 1);
    fl_yxline(x + w - 1, y, y + h - 1);
}

void SelectFont(const TFont& font) {
    fl_open_display();
    const int size = font.PixelSize() > 0 ? font.PixelSize() : 11;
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

void TPainter::FillRect(int x, int y, int w, int h, TColor color) {
    if (w <= 0 || h <= 0)
        return;
    SetColor(color);
    fl_rectf(ox_ + x, oy_ + y, w, h);
}

void TPainter::Line(int x1, int y1, int x2, int y2, TColor color) {
    SetColor(color);
    fl_line(ox_ + x1, oy_ + y1, ox_ + x2, oy_ + y2);
}

void TPainter::Frame(int x, int y, int w, int h, TColor color) {
    if (w <= 0 || h <= 0)
        return;
    SetColor(color);
    fl_rect(ox_ + x, oy_ + y, w, h);
}

void TPainter::Bevel(int x, int y, int w, int h, TBevelStyle style, int width) {
    const bool raised = style == TBevelStyle::Raised;
    for (int i = 0; i < width; ++i)
        EdgeRing(ox_ + x + i, oy_ + y + i, w - 2 * i, h - 2 * i, raised ? clBtnHighlight : clBtnShadow,
                 raised ? clBtnShadow : clBtnHighlight);
}

void TPainter::DialogFrame(int x, int y, int w, int h) {
    const int X = ox_ + x, Y = oy_ + y;
    EdgeRing(X, Y, w, h, cl3DLight, cl3DDkShadow);
    EdgeRing(X + 1, Y + 1, w - 2, h - 2, clBtnHighlight, clBtnShadow);
    EdgeRing(X + 2, Y + 2, w - 4, h - 4, clBtnFace, clBtnFace);
}

void TPainter::ButtonFrame(int x, int y, int w, int h, bool down) {
    const int X = ox_ + x, Y = oy_ + y;
    FillRect(x + 2, y + 2, w - 4, h - 4, clBtnFace);
    if (down) {
        EdgeRing(X, Y, w, h, cl3DDkShadow, clBtnHighlight);
        EdgeRing(X + 1, Y + 1, w - 2, h - 2, clBtnShadow, cl3DLight);
    } else {
        EdgeRing(X, Y, w, h, clBtnHighlight, cl3DDkShadow);
        EdgeRing(X + 1, Y + 1, w - 2, h - 2, cl3DLight, clBtnShadow);
    }
}

void TPainter::FocusRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    SetColor(clBlack);
    const int X = ox_ + x, Y = oy_ + y;
    // Every other pixel along the four sides.
    for (int i = 0; i < w; i += 2) {
        fl_point(X + i, Y);
        fl_point(X + i, Y + h - 1);
    }
    for (int j = 0; j < h; j += 2) {
        fl_point(X, Y + j);
        fl_point(X + w - 1, Y + j);
    }
}

void TPainter::Text(int x, int y, const std::string& text, const TFont& font, TColor color, int maxWidth) {
    SelectFont(font);
    SetColor(color);
    // y is the top of the text's cell; FLTK draws from the baseline.
    const int X = ox_ + x, baseline = oy_ + y + fl_height() - fl_descent();
    const Fit fit = FitText(text, maxWidth);
    if (fit.tightening > 0)
        DrawTightened(text, X, baseline, fit.tightening);
    else
        fl_draw(text.c_str(), static_cast<int>(text.size()), X, baseline);
    const int width = fit.width;
    if (font.Style & unsigned(TFontStyle::fsUnderline))
        fl_xyline(X, baseline + 1, X + width - 1);
    if (font.Style & unsigned(TFontStyle::fsStrikeOut))
        fl_xyline(X, baseline - fl_height() / 3, X + width - 1);
}

void TPainter::Glyph(const TGlyph& glyph, int x, int y, bool enabled) {
    glyph.Draw(ox_ + x, oy_ + y, enabled);
}

bool TPainter::CanMeasureText() {
    return fl_display != nullptr && Fl::first_window() != nullptr;
}

int TPainter::TextWidth(const std::string& text, const TFont& font) {
    SelectFont(font);
    return static_cast<int>(std::lround(fl_width(text.c_str(), static_cast<int>(text.size()))));
}

int TPainter::FittedTextWidth(const std::string& text, const TFont& font, int maxWidth) {
    SelectFont(font);
    return FitText(text, maxWidth).width;
}

int TPainter::TextHeight(const TFont& font) {
    SelectFont(font);
    return fl_height();
}
