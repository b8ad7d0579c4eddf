// How the program's scale is chosen from what the desktop announces.
#include <gtest/gtest.h>

#include "vcl/Scaling.h"

namespace {

TEST(Scaling, TheScaleComesFromOurVariableThenGdkScaleThenXftDpi) {
    const struct {
        const char *own, *gdk, *resources;
        double scale;
    } cases[] = {
        {nullptr, nullptr, nullptr, 1},
        {nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t96\n", 1},
        {nullptr, nullptr, "Xft.dpi:\t192\n", 2},
        {nullptr, nullptr, "Xft.dpi: 144\n", 1.5},
        {nullptr, nullptr, "Xft.dpi:\t120\n", 1.25},
        {nullptr, nullptr, "Xft.dpi:\t110\n", 1.25}, // 1.146 to the nearest quarter
        {nullptr, nullptr, "Xft.dpi:\t72\n", 1},     // never below 1
        {nullptr, nullptr, "Xft.dpi:\t960\n", 4},    // nor above 4
        {nullptr, nullptr, "Xft.dpi:\tlots\n", 1},
        {nullptr, "2", "Xft.dpi:\t96\n", 2},
        {nullptr, "1.5", "Xft.dpi:\t192\n", 2}, // GDK_SCALE is whole or not taken
        {"1.75", "2", "Xft.dpi:\t192\n", 1.75},
        {"", "3", nullptr, 3},
        {"9", nullptr, nullptr, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.own ? c.own : "-") + " / " + (c.gdk ? c.gdk : "-") + " / " +
                     (c.resources ? c.resources : "-"));
        EXPECT_EQ(ChooseScale(c.own, c.gdk, c.resources), c.scale);
    }
}

} // namespace
