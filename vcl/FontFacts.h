// What the fonts forms name but Debian does not ship would make of a text: their advance widths,
// kept as facts so that a substitute can be sized to span what the named font spans.
#pragma once

#include <optional>
#include <string>

// The width of `text` in the named family at `pixelSize` pixels to the em, each character's
// advance rounded to whole pixels as the desktop the forms were drawn on laid text out. Nothing
// when the family's widths are not known or the text has a character they do not cover.
std::optional<int> DesignedTextWidth(const std::string& family, const std::string& text, int pixelSize);
