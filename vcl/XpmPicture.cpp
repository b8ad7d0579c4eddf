/*
 * Turns the lines of an XPM text into a grid of optional colours, and that grid into RGBA bytes.
 * ParseXpm reads the header first, because its counts say which lines are colours and which are
 * rows. The colour table must be complete before the rows, whose keys are looked up in it.
 * Malformed input ends in EReadError.
 */
#include "XpmPicture.h"

#include <map>
#include <sstream>
#include <strings.h>

namespace {

using ColorTable = std::map<std::string, std::optional<TRGB>>;

EReadError InvalidPicture(const std::string& why) {
    return EReadError("Invalid picture: " + why);
}

std::optional<TRGB> ParseColor(const std::string& text) {
    if (strcasecmp(text.c_str(), "None") == 0)
        return std::nullopt;
    // Checking for exactly six hex digits first means std::stoul cannot throw an exception of its
    // own.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw InvalidPicture("colour " + text);
    const unsigned long v = std::stoul(text.substr(1), nullptr, 16);
    // Each cast keeps the low eight bits: #FF8000 gives 255, 128, 0.
    return TRGB{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// A colour line: the pixel's key (charsPerPixel characters), then "c <colour>".
void AddColor(ColorTable& table, const std::string& line, int charsPerPixel) {
    if (static_cast<int>(line.size()) < charsPerPixel)
        throw InvalidPicture("colour line");
    // The key is cut off by length, not read as a word, since a space may be part of it.
    std::istringstream rest(line.substr(charsPerPixel));
    std::string word, color;
    while (rest >> word && word != "c") {
    }
    if (!(rest >> color))
        throw InvalidPicture("colour line without c");
    // A repeated key takes its last colour. None is stored as an empty value, so it still counts
    // as a known key.
    table[line.substr(0, charsPerPixel)] = ParseColor(color);
}

void AddRow(TXpmPicture& picture, const ColorTable& table, const std::string& row, int charsPerPixel) {
    if (static_cast<int>(row.size()) < picture.Width * charsPerPixel)
        throw InvalidPicture("short row");
    for (int x = 0; x < picture.Width; ++x) {
        auto it = table.find(row.substr(std::size_t(x) * charsPerPixel, charsPerPixel));
        if (it == table.end())
            throw InvalidPicture("unknown pixel key");
        picture.Pixels.push_back(it->second);
    }
}

} // namespace

namespace {

// The header: width, height, number of colours, characters per pixel, and an optional hot spot.
void ReadHeader(const std::string& line, TXpmPicture& picture, int& colors, int& charsPerPixel) {
    std::istringstream header(line);
    if (!(header >> picture.Width >> picture.Height >> colors >> charsPerPixel) || picture.Width <= 0 ||
        picture.Height <= 0 || colors <= 0 || charsPerPixel <= 0)
        throw InvalidPicture("header");
    // The hot spot counts only when both numbers can be read.
    if (!(header >> picture.HotX >> picture.HotY))
        picture.HotX = picture.HotY = 0;
}

} // namespace

TXpmPicture ParseXpm(const std::vector<std::string>& lines) {
    TXpmPicture picture;
    int colors = 0, charsPerPixel = 0;
    ReadHeader(lines.empty() ? std::string() : lines[0], picture, colors, charsPerPixel);
    // Keeps the indexing below in range: 2 colours and 16 rows need 19 lines. Extra lines are
    // ignored.
    if (lines.size() < std::size_t(1 + colors + picture.Height))
        throw InvalidPicture("too few lines");
    ColorTable table;
    for (int i = 0; i < colors; ++i)
        AddColor(table, lines[1 + i], charsPerPixel);
    for (int y = 0; y < picture.Height; ++y)
        AddRow(picture, table, lines[1 + colors + y], charsPerPixel);
    return picture;
}

std::vector<std::uint8_t> RgbaPixels(const TXpmPicture& picture, const std::optional<TRGB>& transparent) {
    // Starts all zero, so pixels skipped below stay transparent.
    std::vector<std::uint8_t> rgba(std::size_t(picture.Width) * picture.Height * 4, 0);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            if (const auto& c = picture.At(x, y); c && c != transparent) {
                std::uint8_t* p = &rgba[(std::size_t(y) * picture.Width + x) * 4];
                p[0] = c->r, p[1] = c->g, p[2] = c->b, p[3] = 255;
            }
    return rgba;
}
