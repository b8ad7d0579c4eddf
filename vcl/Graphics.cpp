/*
 * Turns the colour and font values of a form description into TColor and TFont values, and colours
 * into RGB bytes. A colour read by name or number stays a TColor, so a font can hold a system
 * colour that is looked up in the scheme table only when ColorToRGB is called. The lookup tables
 * are constant and no state is kept between calls, so the functions need no set order. Unknown
 * colour or style names end in EReadError.
 */
#include "Graphics.h"

#include <algorithm>
#include <array>
#include <strings.h>

namespace {

struct NamedColor {
    const char* name;
    TColor color;
};

// The size must equal the number of rows: a spare element would have a null name, which the search
// would pass to strcasecmp.
constexpr std::array<NamedColor, 31> kColorNames{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clLtGray", clSilver},
    {"clDkGray", clGray},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindowText", clWindowText},
    {"clBtnText", clBtnText},
    {"clGrayText", clGrayText},
    {"clWindow", clWindow},
    {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
}};

// The old desktop's standard scheme, indexed by the low byte of a system colour.
constexpr std::array<TRGB, 14> kSystemScheme{{
    {0, 0, 0},       // (unused)
    {192, 192, 192}, // clBtnFace
    {128, 128, 128}, // clBtnShadow
    {255, 255, 255}, // clBtnHighlight
    {0, 0, 0},       // cl3DDkShadow
    {223, 223, 223}, // cl3DLight
    {0, 0, 0},       // clWindowText
    {0, 0, 0},       // clBtnText
    {128, 128, 128}, // clGrayText
    {255, 255, 255}, // clWindow
    {255, 255, 225}, // clInfoBk
    {0, 0, 0},       // clInfoText
    {0, 0, 128},     // clHighlight
    {255, 255, 255}, // clHighlightText
}};

struct NamedStyle {
    const char* name;
    TFontStyle style;
};

constexpr std::array<NamedStyle, 4> kStyleNames{{
    {"fsBold", TFontStyle::fsBold},
    {"fsItalic", TFontStyle::fsItalic},
    {"fsUnderline", TFontStyle::fsUnderline},
    {"fsStrikeOut", TFontStyle::fsStrikeOut},
}};

// Combines the set's members into one bit mask: fsBold with fsUnderline gives 1 | 4 = 5. An empty
// set gives 0, and a repeated member changes nothing.
unsigned StyleFromValue(const TValue& value) {
    if (value.kind != TValue::Kind::Set)
        throw EReadError("Invalid property value");
    unsigned style = 0;
    for (const std::string& member : value.items) {
        auto it = std::find_if(kStyleNames.begin(), kStyleNames.end(),
                               [&](const NamedStyle& s) { return strcasecmp(s.name, member.c_str()) == 0; });
        if (it == kStyleNames.end())
            throw EReadError("Invalid property value");
        style |= unsigned(it->style);
    }
    return style;
}

} // namespace

TRGB ColorToRGB(TColor color) {
    // All eight top bits must be set. 0xFF000005 gives index 5, so {223, 223, 223}; an index past
    // the table gives black.
    if ((color & clSystemColor) == clSystemColor) {
        const unsigned index = color & 0xFF;
        return index < kSystemScheme.size() ? kSystemScheme[index] : TRGB{0, 0, 0};
    }
    // Red is the lowest byte: clNavy, 0x800000, becomes {0, 0, 128}.
    return TRGB{std::uint8_t(color & 0xFF), std::uint8_t((color >> 8) & 0xFF),
                std::uint8_t((color >> 16) & 0xFF)};
}

TColor ColorFromValue(const TValue& value) {
    // A negative number wraps to 32 bits, so -16777215 becomes 0xFF000001, which is clBtnFace.
    if (value.kind == TValue::Kind::Integer)
        return static_cast<TColor>(value.integer);
    const std::string& name = value.AsIdent();
    for (const NamedColor& entry : kColorNames)
        if (strcasecmp(entry.name, name.c_str()) == 0)
            return entry.color;
    throw EReadError("Invalid property value");
}

// Each setter converts the value before assigning it, so a style or colour that throws leaves the
// old one in place.
bool TFont::SetProperty(const std::string& name, const TValue& value) {
    // Accepts the property both with and without the "Font." prefix of the form description.
    const std::string key = name.rfind("Font.", 0) == 0 ? name.substr(5) : name;
    // The character set is the display's own: a described one is read and left alone.
    static constexpr TPublishedProperty<TFont> published[] = {
        {"Name", [](TFont& f, const TValue& v) { f.Name = v.AsString(); }},
        {"Height", [](TFont& f, const TValue& v) { f.Height = v.AsInteger(); }},
        {"Style", [](TFont& f, const TValue& v) { f.Style = StyleFromValue(v); }},
        {"Color", [](TFont& f, const TValue& v) { f.Color = ColorFromValue(v); }},
        {"Charset", [](TFont&, const TValue&) {}},
    };
    return SetPublishedProperty(*this, published, key, value);
}
