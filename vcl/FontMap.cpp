#include "FontMap.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <map>
#include <strings.h>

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
