// The text of a cue sheet's TITLE and PERFORMER lines as UTF-8: text that is UTF-8 already is kept
// as it is, and text that is not (sheets written on older systems) is read as Windows-1252.
#pragma once

#include <string>

namespace mci {

std::string textAsUtf8(const std::string& text);

} // namespace mci
