/*
 * Checks the whole string as UTF-8 first and returns it unchanged if it passes. A single malformed
 * sequence sends all of it down the other path, where each byte becomes one character and is
 * encoded anew. The two readings are never mixed within one string.
 */
#include "mci/cdaudio/CueText.h"

#include <cstdint>

namespace mci {

namespace {

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte's high bits give the sequence length. A stray continuation byte such as
        // 0x80 matches no pattern and gets 0, which is refused below; it would otherwise leave the
        // loop standing still.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || at + length > text.size())
            return false;
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length: the lowest code that needs that many bytes. C0 80 decodes to 0, below
        // 0x80, so it is refused as overlong.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

// Windows-1252's characters for the bytes 0x80 to 0x9F (0 where it has none); the bytes from 0xA0
// on are the Latin-1 characters of the same number.
constexpr std::uint16_t windows1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes are enough here, as no code passed in exceeds 0xFFFD. Byte 0x80 maps to
        // 0x20AC and comes out as E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string textAsUtf8(const std::string& text) {
    if (isUtf8(text))
        return text;
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const std::uint32_t code = byte >= 0x80 && byte < 0xA0 ? windows1252[byte - 0x80] : byte;
        appendUtf8(out, code != 0 ? code : 0xFFFD); // the five bytes Windows-1252 leaves undefined
    }
    return out;
}

} // namespace mci
