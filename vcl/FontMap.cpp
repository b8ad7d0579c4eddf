#include "FontMap.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <cmath>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <optional>
#include <strings.h>
#include <tuple>

#include "FontFacts.h"

namespace {

struct Substitute {
    const char* name;
    const char* families; // fontconfig tries them in order
    bool heavy;           // a black face: drawn with the substitute's bold weight
};

constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "MS Sans Serif, Microsoft Sans Serif, Liberation Sans, DejaVu Sans", false},
    {"Arial Black", "Arial Black, DejaVu Sans, Liberation Sans", true},
    {"Times New Roman", "Times New Roman, Liberation Serif, DejaVu Serif", false},
    {"OCRB", "OCRB, OCR B, DejaVu Sans Mono", false},
};

const Substitute* FindSubstitute(const std::string& name) {
    for (const Substitute& s : kSubstitutes)
        if (strcasecmp(s.name, name.c_str()) == 0)
            return &s;
    return nullptr;
}

char StyleCode(bool bold, bool italic) {
    if (bold && italic)
        return 'P';
    return bold ? 'B' : italic ? 'I' : ' ';
}

} // namespace

std::string FontFaceName(const TFont& font) {
    const Substitute* s = FindSubstitute(font.Name);
    const bool bold = font.Bold() || (s && s->heavy);
    // Every family after the first starts with a space, so that FLTK never reads its first letter
    // as a style code.
    const std::string families = s ? s->families : font.Name + ", DejaVu Sans";
    return StyleCode(bold, font.Italic()) + families;
}

int FontIndex(const TFont& font) {
    // FLTK keeps the name's pointer: the map's keys are the names' lasting storage.
    static std::map<std::string, int> registered;
    const std::string face = FontFaceName(font);
    auto it = registered.find(face);
    if (it != registered.end())
        return it->second;
    const int index = FL_FREE_FONT + static_cast<int>(registered.size());
    it = registered.emplace(face, index).first;
    Fl::set_font(static_cast<Fl_Font>(index), it->first.c_str());
    return index;
}

namespace {

// Whether fontconfig has a face of that family (not a substitute it would pick for it).
bool FamilyInstalled(const std::string& family) {
    static std::map<std::string, bool> known;
    const auto it = known.find(family);
    if (it != known.end())
        return it->second;
    bool installed = false;
    if (FcPattern* pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* found = nullptr;
            installed = FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                        strcasecmp(reinterpret_cast<const char*>(found), family.c_str()) == 0;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return known.emplace(family, installed).first->second;
}

} // namespace

int FittedPixelSize(const TFont& font, const std::string& text, int pixelSize) {
    const Fl_Font face = static_cast<Fl_Font>(FontIndex(font));
    fl_font(face, pixelSize);
    const std::optional<int> designed = DesignedTextWidth(font.Name, text, pixelSize);
    if (!designed || text.empty())
        return pixelSize;
    // Labels draw the same few texts at each paint: each is sized once.
    static std::map<std::tuple<int, std::string, int>, int> sized;
    const auto key = std::make_tuple(static_cast<int>(face), text, pixelSize);
    if (const auto it = sized.find(key); it != sized.end()) {
        fl_font(face, it->second);
        return it->second;
    }
    const int length = static_cast<int>(text.size());
    const auto miss = [&] {
        return std::abs(static_cast<int>(std::lround(fl_width(text.c_str(), length))) - *designed);
    };
    int best = pixelSize, bestMiss = miss();
    // A text that already spans its width needs no look at what is installed (fontconfig's answer
    // costs half a millisecond of the first paint). Sizes nearer the asked one come first, so that
    // the nearest wins a tie.
    if (bestMiss > 0 && !FamilyInstalled(font.Name))
        for (int step = 1; step <= pixelSize / 4 && bestMiss > 0; ++step)
            for (const int size : {pixelSize - step, pixelSize + step}) {
                fl_font(face, size);
                if (const int m = miss(); m < bestMiss)
                    best = size, bestMiss = m;
            }
    fl_font(face, best);
    sized.emplace(key, best);
    return best;
}
