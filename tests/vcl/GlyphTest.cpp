// Button pictures: reading XPM text, the transparent lower-left colour, the embossed disabled look,
// and the programs' own pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "vcl/Glyph.h"
#include "vcl/Resources.h"
#include "vcl/detail/XpmImage.h"

namespace {

// A look as text, one character a pixel: ' ' transparent, else the key of its colour.
std::vector<std::string> Look(const TGlyph& glyph, bool enabled) {
    // Looked up with at(), which throws on a colour that has no key, so an unexpected colour fails
    // the test instead of passing for another.
    const std::map<std::string, char> keys = {{"0,0,0", '#'},       {"255,255,255", 'w'}, {"128,128,0", '.'},
                                              {"192,192,192", 's'}, {"128,128,128", 'g'}, {"255,0,0", 'r'}};
    std::vector<std::string> rows;
    for (int y = 0; y < glyph.Height(); ++y) {
        std::string row;
        for (int x = 0; x < glyph.Width(); ++x) {
            // Pixel gives no value for a transparent pixel, which becomes a space in the row.
            const auto c = glyph.Pixel(x, y, enabled);
            row += c ? keys.at(std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b))
                     : ' ';
        }
        rows.push_back(row);
    }
    return rows;
}

// Red ground (the lower-left colour), so olive here is an ordinary dark colour.
const std::vector<std::string> kPicture = {
    "4 4 5 1",     "r c #FF0000", "# c #000000", "w c #FFFFFF", ". c #808000",
    "s c #C0C0C0", "#rwr",        "r.sr",        "rrrr",        "rrrr",
};

TEST(Glyph, LowerLeftColourIsTransparentWhereverItIs) {
    // The lower-left pixel is red, so red disappears in the upper rows too: "#rwr" reads as "# w "
    // and "r.sr" as " .s ".
    const auto glyph = TGlyph::FromXpm(kPicture);
    EXPECT_EQ(Look(*glyph, true), (std::vector<std::string>{"# w ", " .s ", "    ", "    "}));
}

TEST(Glyph, DisabledLookEmbossesDarkPixelsAndDropsLightOnes) {
    const auto glyph = TGlyph::FromXpm(kPicture);
    // Black (0,0) and olive (1,1) turn shadow grey, each over a highlight one pixel down and right
    // (the one under (0,0) is covered by the olive's shadow); white and silver vanish.
    EXPECT_EQ(Look(*glyph, false), (std::vector<std::string>{"g   ", " g  ", "  w ", "    "}));
}

TEST(Glyph, NoneIsTransparentToo) {
    // The lower-left pixel is itself None here, so transparency comes from the colour table and
    // black stays visible.
    const auto glyph = TGlyph::FromXpm({"2 2 2 1", "  c None", "# c #000000", "# ", " #"});
    EXPECT_TRUE(glyph->Pixel(0, 0, true).has_value());
    EXPECT_FALSE(glyph->Pixel(1, 0, true).has_value());
    EXPECT_FALSE(glyph->Pixel(5, 5, true).has_value()) << "outside the picture";
}

TEST(XpmImage, ReadsTheHotSpotAndRejectsTextLaidOutWrongly) {
    // The two extra numbers in the header are the hot spot, x before y. A header of four numbers
    // leaves both at 0, as the next picture shows.
    const TXpmImage cursor = ReadXpm({"2 1 1 1 1 0", ". c None", ".."});
    EXPECT_EQ(cursor.hotX, 1);
    EXPECT_EQ(cursor.hotY, 0);
    const TXpmImage plain = ReadXpm({"2 1 1 1", ". c None", ".."});
    EXPECT_EQ(plain.hotX, 0);
    EXPECT_EQ(plain.hotY, 0);
    // Each entry breaks the layout in its own way, and every one must raise rather than give a
    // partly read picture.
    const std::vector<std::vector<std::string>> faulty = {
        {},
        {"2 1 1", ". c #000000", ".."},      // header without characters per pixel
        {"2 2 1 1", ". c #000000", ".."},    // a row missing
        {"2 1 1 1", ". c #000000", "."},     // a short row
        {"2 1 1 1", ". c #000000", ".x"},    // a key with no colour
        {"2 1 1 2", ".", "...."},            // a colour line shorter than a key
        {"1 1 1 2", "ab c #000000", "ax"},   // a two-character key known by its first only
        {"1 1 1 3", "... c #000000", "..."}, // three characters per pixel
        {"0 1 1 1", ". c #000000", ""},      // empty picture
    };
    for (const auto& lines : faulty) {
        // The first entry has no lines at all, so lines[0] and back() may be used only after the
        // check for empty.
        SCOPED_TRACE(lines.empty() ? "(nothing)" : lines[0] + " / " + lines.back());
        EXPECT_THROW(ReadXpm(lines), EReadError);
    }
}

// A colour that cannot be read is no error: "#00000G" has a digit that is not hexadecimal and
// "#00000" is one digit short, and both give a transparent pixel, just as None does.
TEST(XpmImage, ColoursAreWhatTheXServerNamesAndTheRestIsTransparent) {
    const struct {
        const char* colour;
        std::optional<TRGB> pixel;
    } cases[] = {
        {"#FF8000", TRGB{255, 128, 0}}, {"red", TRGB{255, 0, 0}},  {"black", TRGB{0, 0, 0}},
        {"None", std::nullopt},         {"#00000G", std::nullopt}, {"#00000", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        // The smallest picture there is, one pixel with one key, so pixel (0, 0) shows directly
        // how the colour text was read.
        const TXpmImage image = ReadXpm({"1 1 1 1", std::string(". c ") + c.colour, "."});
        EXPECT_EQ(image.Pixel(0, 0), c.pixel);
    }
}

std::vector<std::string> ProgramPicture(const std::string& name) {
    // Built from the path of this source file: two directories up from tests/vcl, then into
    // resources.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../resources" / (name + ".xpm");
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // XpmLines turns the file's text into the list of strings that ReadXpm takes, the same form as
    // the literals in the tests above.
    return XpmLines(text.str());
}

std::set<std::string> Colours(const TXpmImage& picture) {
    // A set keeps each colour once however many pixels have it, so a picture can be compared with
    // a short list.
    std::set<std::string> colours;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const auto c = picture.Pixel(x, y);
            // Transparent pixels count as a colour of their own, "none", so a picture with a
            // ground that is not painted differs from one with an olive ground.
            colours.insert(c ? std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b)
                             : "none");
        }
    return colours;
}

TEST(ProgramPictures, HaveTheirSizesColoursAndTransparentGround) {
    const std::string olive = "128,128,0", black = "0,0,0", white = "255,255,255", grey = "128,128,128";
    const struct {
        const char* name;
        int width, height;
        std::set<std::string> colours;
    } pictures[] = {
        {"exit", 12, 12, {olive, black}},
        {"wav", 12, 12, {olive, "0,255,255"}},
        {"midi", 12, 12, {olive, "255,0,0"}},
        {"cd", 13, 13, {olive, "0,0,128"}},
        {"back", 24, 16, {olive, black, white, grey}},
        {"play", 24, 16, {olive, black, white, grey}},
        {"pause", 24, 16, {olive, black, white, grey}},
        {"stop", 24, 16, {olive, black, white, grey}},
        {"next", 24, 16, {olive, black, white, grey}},
        {"eject", 24, 16, {olive, black, white, grey}},
        {"mini_back", 13, 14, {olive, black, white, grey}},
        {"mini_play", 16, 14, {olive, black, white, grey}},
        {"mini_pause", 16, 15, {olive, black, white, grey}},
        {"mini_stop", 16, 15, {olive, black, white, grey}},
        {"mini_next", 13, 14, {olive, black, white, grey}},
        {"mini_eject", 13, 13, {olive, black, white, grey}},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const TXpmImage picture = ReadXpm(ProgramPicture(p.name));
        EXPECT_EQ(picture.Width(), p.width);
        EXPECT_EQ(picture.Height(), p.height);
        // The sets must be equal, so one stray pixel in another shade fails as surely as a colour
        // that is missing.
        EXPECT_EQ(Colours(picture), p.colours);
        // A button picture marks its ground by the lower-left pixel, at x 0 and y height - 1. The
        // picture still holds olive there; it is TGlyph that makes it transparent.
        EXPECT_EQ(picture.Pixel(0, p.height - 1), (TRGB{128, 128, 0})) << "an olive lower-left pixel";
        const TGlyph glyph(picture);
        int shown = 0;
        // Counts the pixels that still have a colour in the disabled look, each has_value() adding
        // 0 or 1.
        for (int y = 0; y < glyph.Height(); ++y)
            for (int x = 0; x < glyph.Width(); ++x)
                shown += glyph.Pixel(x, y, false).has_value();
        // Light pixels drop out of the disabled look, so a shape drawn in one colour, such as the
        // cyan of wav or the red of midi, has to count as dark or the button would go blank.
        EXPECT_GT(shown, 0) << "the disabled look shows the shape";
    }
}

TEST(ProgramPictures, IconAndCursorAreTransparentRoundTheirShapes) {
    const struct {
        const char* name;
        std::set<std::string> colours;
    } pictures[] = {
        {"mainicon", {"none", "0,0,0", "255,255,255", "128,128,128", "192,192,192"}},
        {"scope", {"none", "0,0,0", "255,255,255"}},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const TXpmImage picture = ReadXpm(ProgramPicture(p.name));
        EXPECT_EQ(picture.Width(), 32);
        EXPECT_EQ(picture.Height(), 32);
        // Unlike the button pictures, these have a ground of None, so "none" belongs to the
        // expected set and no olive may appear.
        EXPECT_EQ(Colours(picture), p.colours);
        // The picture is 32 pixels each way, so 31 is the last index and these are its four
        // corners.
        for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
            EXPECT_FALSE(picture.Pixel(x, y).has_value()) << x << "," << y;
        EXPECT_EQ(picture.hotX, 0);
        EXPECT_EQ(picture.hotY, 0);
    }
}

} // namespace
