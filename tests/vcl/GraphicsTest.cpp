// Colours of the old desktop scheme, colours and fonts as form descriptions write them, and the
// installed fonts that stand in for the named ones.
#include <gtest/gtest.h>

#include "vcl/Graphics.h"
#include "vcl/Painter.h"

namespace {

TValue Ident(const std::string& text) {
    return {TValue::Kind::Ident, 0, text, {}};
}
TValue Integer(long long value) {
    return {TValue::Kind::Integer, value, "", {}};
}
TValue String(const std::string& text) {
    return {TValue::Kind::String, 0, text, {}};
}
TValue Set(std::vector<std::string> items) {
    return {TValue::Kind::Set, 0, "", std::move(items)};
}

TEST(Colours, ResolveExplicitAndSystemColours) {
    const struct {
        TColor color;
        TRGB rgb;
    } cases[] = {
        {0x00336699, {0x99, 0x66, 0x33}}, // 0x00BBGGRR
        {clAqua, {0, 255, 255}},          {clOlive, {128, 128, 0}},       {clNavy, {0, 0, 128}},
        {clBtnFace, {192, 192, 192}},     {clBtnShadow, {128, 128, 128}}, {clBtnHighlight, {255, 255, 255}},
        {cl3DDkShadow, {0, 0, 0}},        {cl3DLight, {223, 223, 223}},   {clWindowText, {0, 0, 0}},
        {clInfoBk, {255, 255, 225}},      {clHighlight, {0, 0, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(ColorToRGB(c.color), c.rgb);
    }
}

TEST(Colours, ReadFromNamesAndNumbers) {
    EXPECT_EQ(ColorFromValue(Ident("clOlive")), clOlive);
    EXPECT_EQ(ColorFromValue(Ident("clbtnface")), clBtnFace) << "names ignore case";
    EXPECT_EQ(ColorFromValue(Ident("cl3DDkShadow")), cl3DDkShadow);
    EXPECT_EQ(ColorFromValue(Integer(0x123456)), TColor(0x123456));
    EXPECT_THROW(ColorFromValue(Ident("clNoSuchColour")), EReadError);
    EXPECT_THROW(ColorFromValue(String("clRed")), EReadError);
}

TEST(Fonts, TakeTheirPropertiesFromADescription) {
    TFont font;
    EXPECT_TRUE(font.SetProperty("Name", String("OCRB")));
    EXPECT_TRUE(font.SetProperty("Height", Integer(-27)));
    EXPECT_TRUE(font.SetProperty("Style", Set({"fsBold", "fsItalic"})));
    EXPECT_TRUE(font.SetProperty("Font.Color", Ident("clAqua"))) << "with the prefix too";
    EXPECT_TRUE(font.SetProperty("Charset", Ident("DEFAULT_CHARSET"))) << "accepted, nothing to do";
    EXPECT_FALSE(font.SetProperty("Pitch", Ident("fpDefault")));
    EXPECT_EQ(font.Name, "OCRB");
    EXPECT_EQ(font.PixelSize(), 27);
    EXPECT_TRUE(font.Bold() && font.Italic());
    EXPECT_EQ(font.Color, clAqua);
    EXPECT_TRUE(font.SetProperty("Style", Set({})));
    EXPECT_FALSE(font.Bold());
    EXPECT_THROW(font.SetProperty("Style", Set({"fsHeavy"})), EReadError);
}

TFont Font(const char* name, int height, unsigned style = 0) {
    TFont font;
    font.Name = name;
    font.Height = height;
    font.Style = style;
    return font;
}

TEST(Fonts, NamedFontsFindTheirStandIns) {
    const unsigned bold = unsigned(TFontStyle::fsBold);
    const TFont ocrb = Font("OCRB", -27);
    EXPECT_EQ(TPainter::TextWidth("iiiii", ocrb), TPainter::TextWidth("MMMMM", ocrb))
        << "OCR B is monospaced";
    const TFont black = Font("Arial Black", -13), sans = Font("MS Sans Serif", -13);
    EXPECT_EQ(TPainter::TextWidth("quill", black),
              TPainter::TextWidth("quill", Font("Arial Black", -13, bold)))
        << "a black face is heavy without the bold style";
    EXPECT_GT(TPainter::TextWidth("quill", black), TPainter::TextWidth("quill", sans));
    EXPECT_GT(TPainter::TextHeight(Font("Times New Roman", -27)),
              TPainter::TextHeight(Font("Times New Roman", -9)))
        << "the pixel height sets the size";
}

// Arial Black is not installed here: the stand-in is sized so that a text spans what it would in
// Arial Black, whose advances at 13 pixels round to 6 (t), 9 (o, n, e, q, u), 4 (i, l) and 13 (m).
TEST(Fonts, AMissingFamilysTextSpansWhatItWouldInThatFamily) {
    const unsigned bold = unsigned(TFontStyle::fsBold);
    const struct {
        const char* text;
        int designed;
    } cases[] = {{"tone", 33}, {"quill", 30}, {"mmmmmmmmmm", 130}};
    for (const auto& c : cases)
        for (const unsigned style : {0u, bold}) {
            SCOPED_TRACE(std::string(c.text) + (style ? " bold" : ""));
            EXPECT_NEAR(TPainter::TextWidth(c.text, Font("Arial Black", -13, style)), c.designed, 1);
        }
    // The stand-in named as itself is drawn at the asked size: the case above is one it must resize.
    EXPECT_GE(TPainter::TextWidth("mmmmmmmmmm", Font("DejaVu Sans", -13, bold)), 130 + 5);
}

} // namespace
