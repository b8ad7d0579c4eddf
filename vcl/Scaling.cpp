/*
 * Settles one scale for the whole run and converts lengths with it in both directions. ScreenScale
 * gathers the settings and hands them to ChooseScale, where the first usable one wins; the other
 * conversions all read the stored result.
 */
#include "Scaling.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double smallest = 1, largest = 4, designDpi = 96;

double Clamped(double scale) {
    return std::clamp(scale, smallest, largest);
}

// A number that is all the text is: none otherwise.
bool ReadNumber(const char* text, double& value) {
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    // The whole text must be a finite number: "1.5x" and "inf" are refused, so the caller falls
    // through to its next setting.
    return end != text && *end == '\0' && std::isfinite(value);
}

// The value of Xft.dpi in the X resources' text ("Xft.dpi:\t192\n..."); 0 when there is none.
double XftDpi(const char* resources) {
    if (resources == nullptr)
        return 0;
    const std::string text = resources;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without a newline runs to the end of the text, as min turns npos into the
        // size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name != "Xft.dpi" && name != "*dpi")
            continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t\r") + 1);
        double dpi = 0;
        if (ReadNumber(value.c_str(), dpi) && dpi > 0)
            return dpi;
    }
    return 0;
}

} // namespace

double ChooseScale(const char* own, const char* gdkScale, const char* xResources) {
    double value = 0;
    if (ReadNumber(own, value) && value > 0)
        return Clamped(value);
    // A fractional value such as 1.5 is passed over here, and Xft.dpi decides instead.
    if (ReadNumber(gdkScale, value) && value >= 1 && value == std::floor(value))
        return Clamped(value);
    const double dpi = XftDpi(xResources);
    // 110 dpi gives 4.58 quarters, rounded to 5, so 1.25; 72 dpi gives 0.75, raised to 1.
    return dpi > 0 ? Clamped(std::round(dpi / designDpi * 4) / 4) : 1;
}

double ScreenScale() {
    // Worked out on the first call only; later changes to the environment have no effect.
    static const double scale = [] {
        fl_open_display();
        return ChooseScale(std::getenv("VCL_SCALE"), std::getenv("GDK_SCALE"),
                           fl_display ? XResourceManagerString(fl_display) : nullptr);
    }();
    return scale;
}

int Scaled(int pixels) {
    const double scale = ScreenScale();
    return scale == 1 ? pixels : static_cast<int>(std::lround(pixels * scale));
}

int Unscaled(int screenPixels) {
    const double scale = ScreenScale();
    // Floor, not truncation: at scale 2, -1 becomes -1 rather than 0, so it stays outside the
    // origin.
    return scale == 1 ? screenPixels : static_cast<int>(std::floor(screenPixels / scale));
}

TScaledRun ScaledRun(int from, int length) {
    const int start = Scaled(from);
    // At scale 1.5, runs (0, 1) and (1, 1) become (0, 2) and (2, 1): lengths differ, but no gap
    // opens.
    return {start, Scaled(from + length) - start};
}

int LineWidth() {
    return std::max(1, static_cast<int>(std::lround(ScreenScale())));
}
