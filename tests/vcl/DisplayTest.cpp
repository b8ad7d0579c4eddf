// Opening the display for a program without typed text: the display opens, and the compose file
// setting is as the program found it afterwards, for anything it reads or starts later.
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <FL/x.H>

#include "vcl/detail/X11Window.h"

namespace {

bool SettingIs(const std::optional<std::string>& expected) {
    const char* now = std::getenv("XCOMPOSEFILE");
    return expected ? now && *expected == now : now == nullptr;
}

} // namespace

TEST(DisplayTest, OpeningWithoutTextInputLeavesTheComposeSettingAsItWas) {
    // Each case runs in a fresh process of this program, where the display is not open yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::optional<std::string> settings[] = {std::nullopt, "/home/someone/.XCompose", ""};
    for (const auto& setting : settings) {
        EXPECT_EXIT(
            {
                if (setting)
                    setenv("XCOMPOSEFILE", setting->c_str(), 1);
                else
                    unsetenv("XCOMPOSEFILE");
                OpenDisplayWithoutTextInput();
                std::exit(fl_display && SettingIs(setting) ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << (setting ? "XCOMPOSEFILE=" + *setting : "XCOMPOSEFILE unset");
    }
}
