// The FLTK font that draws a TFont: the family the form names with installed substitutes after it,
// in the weight and slant of its style.
#pragma once

#include "Graphics.h"

// The FLTK font index for the font's family and style (registered on first use).
int FontIndex(const TFont& font);
// The FLTK font name registered for it: a style code (' ', 'B', 'I', 'P') and a family list.
std::string FontFaceName(const TFont& font);
