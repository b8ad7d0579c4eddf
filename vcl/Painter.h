// The one painter: every bevel, frame, text and picture of the class library is drawn here, from
// the named colours of the old desktop scheme (ColorToRGB).
#pragma once

#include <limits>
#include <string>

#include "Graphics.h"

class TGlyph;

// A rectangle in the screen's pixels.
struct TDeviceBox {
    int x, y, w, h;
};

enum class TBevelStyle { Raised, Lowered };

class TPainter {
  public:
    // originX/originY: the control's top-left corner in the window, in the screen's pixels; every
    // call below takes coordinates relative to it in the class library's pixels (Scaling.h), and
    // draws them scaled: a pixel's line as thick as the scale, text at its size times the scale.
    TPainter(int originX, int originY) : ox_(originX), oy_(originY) {}

    void FillRect(int x, int y, int w, int h, TColor color);
    void Line(int x1, int y1, int x2, int y2, TColor color);
    // A one-pixel outline of a rectangle in one colour.
    void Frame(int x, int y, int w, int h, TColor color);
    // A panel or bevel edge `width` pixels wide: highlight on the upper and left sides, shadow on
    // the lower and right ones (swapped when lowered).
    void Bevel(int x, int y, int w, int h, TBevelStyle style, int width);
    // The thick dialog frame of a modal window (3 pixels).
    void DialogFrame(int x, int y, int w, int h);
    // A push button's face and edges, up or pressed.
    void ButtonFrame(int x, int y, int w, int h, bool down);
    // The dotted focus rectangle.
    void FocusRect(int x, int y, int w, int h);
    // Text from the top-left corner of its cell. Text wider than `maxWidth` is fitted: drawn one
    // character at a time, at the font's full size, with the advance from each character to the
    // next tightened evenly by whole pixels, just enough to fit (by at most a quarter of the
    // characters' mean advance; beyond that it runs on).
    void Text(int x, int y, const std::string& text, const TFont& font, TColor color,
              int maxWidth = std::numeric_limits<int>::max());
    void Glyph(const TGlyph& glyph, int x, int y, bool enabled);

    // Text is measured once a window shows: the first measure loads the fonts (fontconfig's
    // start-up, the longest step of a program's start), which a window about to map would
    // otherwise wait for. Reading pictures opens the display earlier, so that is not the sign.
    static bool CanMeasureText();
    static int TextWidth(const std::string& text, const TFont& font);
    // The width Text takes to draw the text with that `maxWidth`.
    static int FittedTextWidth(const std::string& text, const TFont& font, int maxWidth);
    static int TextHeight(const TFont& font);

  private:
    TDeviceBox Box(int x, int y, int w, int h) const;

    int ox_, oy_;
};
