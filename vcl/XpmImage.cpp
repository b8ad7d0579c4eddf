#include "detail/XpmImage.h"

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "Resources.h"

namespace {

// The header's numbers: width, height, colours, characters per pixel, and the optional hot spot.
struct XpmHeader {
    int width = 0, height = 0, colors = 0, charsPerPixel = 0;
    int hotX = 0, hotY = 0;
};

EReadError InvalidPicture(const std::string& why) {
    return EReadError("Invalid picture: " + why);
}

XpmHeader ReadHeader(const std::vector<std::string>& lines) {
    XpmHeader h;
    const int read = lines.empty() ? 0
                                   : std::sscanf(lines[0].c_str(), "%d %d %d %d %d %d", &h.width, &h.height,
                                                 &h.colors, &h.charsPerPixel, &h.hotX, &h.hotY);
    // FLTK reads one or two characters per pixel.
    if (read < 4 || h.width <= 0 || h.height <= 0 || h.colors <= 0 || h.charsPerPixel < 1 ||
        h.charsPerPixel > 2)
        throw InvalidPicture("header");
    if (read < 6)
        h.hotX = h.hotY = 0;
    return h;
}

// A pixel's key (one or two characters) as a number, for a table of the keys in use.
std::size_t KeyCode(const char* key, std::size_t keyLength) {
    const auto first = static_cast<unsigned char>(key[0]);
    return keyLength == 1 ? first : first | std::size_t(static_cast<unsigned char>(key[1])) << 8;
}

// What FLTK's reader does not check: that every line is there, that each row is long enough and
// that each pixel's key is in the colour table (FLTK would read past the row, or an unset colour).
void CheckLayout(const std::vector<std::string>& lines, const XpmHeader& h) {
    if (lines.size() < std::size_t(1 + h.colors + h.height))
        throw InvalidPicture("too few lines");
    const std::size_t keyLength = h.charsPerPixel;
    std::vector<bool> known(std::size_t{1} << (8 * keyLength));
    for (int i = 1; i <= h.colors; ++i) {
        if (lines[i].size() < keyLength)
            throw InvalidPicture("colour line");
        known[KeyCode(lines[i].data(), keyLength)] = true;
    }
    for (int y = 0; y < h.height; ++y) {
        const std::string& row = lines[1 + h.colors + y];
        if (row.size() < h.width * keyLength)
            throw InvalidPicture("short row");
        for (std::size_t x = 0; x < std::size_t(h.width); ++x)
            if (!known[KeyCode(row.data() + x * keyLength, keyLength)])
                throw InvalidPicture("unknown pixel key");
    }
}

// FLTK takes a colour it cannot parse as transparent, and asks X to parse each one. X reads an
// RGB spec ("#" and hex digits) itself, but looks a name up on the server, which also starts its
// colour management on the first name: so "None" goes to FLTK as an RGB spec without digits,
// transparent all the same without a word to the server.
void SpellNoneAsRgb(std::string& colourLine, std::size_t keyLength) {
    std::vector<std::string> words;
    for (std::size_t at = keyLength; at < colourLine.size();) {
        const std::size_t start = colourLine.find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        at = std::min(colourLine.find_first_of(" \t", start), colourLine.size());
        words.push_back(colourLine.substr(start, at - start));
    }
    for (std::size_t i = 0; i + 1 < words.size(); i += 2)
        if (words[i] == "c" && strcasecmp(words[i + 1].c_str(), "None") == 0)
            colourLine = colourLine.substr(0, keyLength) + " c #";
}

} // namespace

TXpmImage::TXpmImage() = default;
TXpmImage::~TXpmImage() = default;
TXpmImage::TXpmImage(TXpmImage&&) noexcept = default;
TXpmImage& TXpmImage::operator=(TXpmImage&&) noexcept = default;

int TXpmImage::Width() const {
    return image ? image->w() : 0;
}

int TXpmImage::Height() const {
    return image ? image->h() : 0;
}

std::optional<TRGB> TXpmImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(image->array) + (std::size_t(y) * Width() + x) * 4;
    if (p[3] == 0)
        return std::nullopt;
    return TRGB{p[0], p[1], p[2]};
}

void CheckXpmLayout(const std::vector<std::string>& lines) {
    CheckLayout(lines, ReadHeader(lines));
}

TXpmImage ReadXpm(const std::vector<std::string>& lines) {
    const XpmHeader header = ReadHeader(lines);
    CheckLayout(lines, header);
    std::vector<std::string> colours(lines.begin() + 1, lines.begin() + 1 + header.colors);
    for (std::string& colour : colours)
        SpellNoneAsRgb(colour, header.charsPerPixel);
    std::vector<const char*> data{lines[0].c_str()};
    for (const std::string& colour : colours)
        data.push_back(colour.c_str());
    for (std::size_t i = 1 + header.colors; i < lines.size(); ++i)
        data.push_back(lines[i].c_str());
    const Fl_Pixmap pixmap(data.data());
    TXpmImage result;
    // Transparent pixels take the given colour with alpha 0: black makes them all 0.
    result.image = std::make_unique<Fl_RGB_Image>(&pixmap, FL_BLACK);
    result.hotX = header.hotX;
    result.hotY = header.hotY;
    return result;
}

TXpmImage LoadXpmResource(const std::string& name) {
    return ReadXpm(XpmLines(FindResourceData(name, "XPM")));
}
