#include "Painter.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <cmath>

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

void TPainter::Text(int x, int y, const std::string& text, const TFont& font, TColor color) {
    SelectFont(font);
    SetColor(color);
    // y is the top of the text's cell; FLTK draws from the baseline.
    const int X = ox_ + x, baseline = oy_ + y + fl_height() - fl_descent();
    fl_draw(text.c_str(), static_cast<int>(text.size()), X, baseline);
    const int width = TextWidth(text, font);
    if (font.Style & unsigned(TFontStyle::fsUnderline))
        fl_xyline(X, baseline + 1, X + width - 1);
    if (font.Style & unsigned(TFontStyle::fsStrikeOut))
        fl_xyline(X, baseline - fl_height() / 3, X + width - 1);
}

void TPainter::Glyph(const TGlyph& glyph, int x, int y, bool enabled) {
    glyph.Draw(ox_ + x, oy_ + y, enabled);
}

bool TPainter::CanMeasureText() {
    return fl_display != nullptr;
}

int TPainter::TextWidth(const std::string& text, const TFont& font) {
    SelectFont(font);
    return static_cast<int>(std::lround(fl_width(text.c_str(), static_cast<int>(text.size()))));
}

int TPainter::TextHeight(const TFont& font) {
    SelectFont(font);
    return fl_height();
}
