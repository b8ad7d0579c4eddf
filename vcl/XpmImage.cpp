#include "XpmImage.h"

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <cstdio>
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

TXpmImage ReadXpm(const std::vector<std::string>& lines) {
    const XpmHeader header = ReadHeader(lines);
    CheckLayout(lines, header);
    std::vector<const char*> data;
    for (const std::string& line : lines)
        data.push_back(line.c_str());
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
