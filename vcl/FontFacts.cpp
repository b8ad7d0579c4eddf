/*
 * Works out how wide a text would be in a named font that need not be installed, by adding up
 * advances from a built-in table. An unknown family or an uncovered character gives no width at
 * all rather than a partial sum.
 */
#include "FontFacts.h"

#include <cmath>
#include <cstdint>
#include <strings.h>

namespace {

constexpr char kFirst = ' ', kLast = '~';
// 126 - 32 + 1 = 95 entries: five rows of sixteen and a last row of fifteen.
constexpr int kCovered = kLast - kFirst + 1;

struct AdvanceWidths {
    const char* family;
    // Thousandths of an em for each character from ' ' to '~'.
    std::uint16_t advance[kCovered];
};

constexpr AdvanceWidths kKnown[] = {
    {"Arial Black",
     {
         333, 333, 500, 660, 666, 1000, 889, 277,  389, 389, 556, 660, 333, 333,  333, 277, // ' ' to '/'
         666, 666, 666, 666, 666, 666,  666, 666,  666, 666, 333, 333, 660, 660,  660, 610, // '0' to '?'
         740, 777, 777, 777, 777, 722,  666, 833,  833, 389, 666, 833, 666, 943,  833, 833, // '@' to 'O'
         722, 833, 777, 722, 722, 833,  777, 1000, 777, 777, 722, 389, 277, 389,  660, 500, // 'P' to '_'
         333, 666, 666, 666, 666, 666,  389, 666,  666, 333, 333, 666, 333, 1000, 666, 666, // '`' to 'o'
         666, 666, 443, 610, 443, 666,  610, 943,  666, 610, 556, 389, 277, 389,  660,      // 'p' to '~'
     }},
};

const AdvanceWidths* Known(const std::string& family) {
    for (const AdvanceWidths& widths : kKnown)
        if (strcasecmp(widths.family, family.c_str()) == 0)
            return &widths;
    return nullptr;
}

} // namespace

std::optional<int> DesignedTextWidth(const std::string& family, const std::string& text, int pixelSize) {
    const AdvanceWidths* widths = Known(family);
    if (!widths)
        return std::nullopt;
    int width = 0;
    for (const char c : text) {
        // This must come before the table is indexed. Bytes of a UTF-8 sequence end here too,
        // whether char is signed or not.
        if (c < kFirst || c > kLast)
            return std::nullopt;
        // Rounding per character matters: 'A' at 20 pixels is 15.54, so 16, and "AA" gives 32
        // where rounding the sum would give 31.
        width += static_cast<int>(std::lround(widths->advance[c - kFirst] * pixelSize / 1000.0));
    }
    return width;
}
