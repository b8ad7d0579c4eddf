// The FLTK font that draws a TFont: the family the form names with installed substitutes after it,
// in the weight and slant of its style, at a size that lets a substitute span what the named family
// would.
#pragma once

#include "Graphics.h"

// The FLTK font index for the font's family and style (registered on first use).
int FontIndex(const TFont& font);
// The FLTK font name registered for it: a style code (' ', 'B', 'I', 'P') and a family list.
std::string FontFaceName(const TFont& font);

// The size in screen pixels to draw `text` at in the font's FLTK face, for a font of
// `pixelSize` screen pixels. Where the form's family is not installed and its advance widths are
// known (FontFacts.h), the substitute's size (within a quarter of the asked one) whose width is
// nearest the named family's, so that text placed for that family fills its place: a logo's halves
// meet where they were placed to meet. Otherwise `pixelSize`. Selects the face (fl_font).
int FittedPixelSize(const TFont& font, const std::string& text, int pixelSize);
