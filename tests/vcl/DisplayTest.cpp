// Opening the display: for a program without typed text, the display opens, and the compose file
// setting is as the program found it afterwards, for anything it reads or starts later; for one
// with typed text, the parsed compose table is kept between starts.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <utility>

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

namespace {

namespace fs = std::filesystem;

// The files of a folder, by name, with the inode and the time each was last written.
std::map<std::string, std::pair<ino_t, std::int64_t>> FilesIn(const fs::path& folder) {
    std::map<std::string, std::pair<ino_t, std::int64_t>> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            files[entry.path().filename()] = {info.st_ino,
                                              info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
    }
    return files;
}

// In a fresh process: connects to the display (as root when run by root: the display's cookie is
// root's to read), becomes an unprivileged user unless `asRoot`, and opens the input method as a
// program that takes typed text does, with HOME at `home`. Exits 0 when the display opened.
void OpenAsAUserAt(const fs::path& home, bool asRoot) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        std::exit(2);
    if (getuid() == 0 && !asRoot) {
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
            setresuid(nobody, nobody, nobody) != 0)
            std::exit(3);
    }
    setlocale(LC_ALL, "C.UTF-8");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    OfferComposeCache();
    fl_open_display(display);
    std::exit(0);
}

struct TemporaryHome {
    TemporaryHome() {
        char pattern[] = "/tmp/compose-home.XXXXXX";
        path = mkdtemp(pattern);
        // The unprivileged user of the test makes its cache folder here.
        if (getuid() == 0 && chown(path.c_str(), 65534, 65534) != 0)
            path.clear();
    }
    ~TemporaryHome() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

} // namespace

// A program that takes typed text has libX11 keep its parsed copy of the locale's compose table in
// the program's cache folder (readable by the user alone), and the next start reads that copy: the
// copy is not written again. libX11 keeps none for root, who gets no folder.
TEST(DisplayTest, TheParsedComposeTableIsKeptForTheNextStart) {
    // Forked, not run anew: each start must find the same home, made here before the fork. The
    // display is opened in the forked processes only.
    GTEST_FLAG_SET(death_test_style, "fast");
    const TemporaryHome home;
    ASSERT_FALSE(home.path.empty());
    const fs::path folder = home.path / ".cache" / program_invocation_short_name / "compose";
    unsetenv("XCOMPOSECACHE");

    EXPECT_EXIT(OpenAsAUserAt(home.path, false), testing::ExitedWithCode(0), "") << "first start";
    const auto written = FilesIn(folder);
    ASSERT_EQ(written.size(), 1u) << "no copy of the compose table in " << folder;
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the cache folder is open to others";

    EXPECT_EXIT(OpenAsAUserAt(home.path, false), testing::ExitedWithCode(0), "") << "second start";
    EXPECT_EQ(FilesIn(folder), written) << "the copy was written anew instead of read";

    if (getuid() == 0) {
        const TemporaryHome rootsHome;
        EXPECT_EXIT(OpenAsAUserAt(rootsHome.path, true), testing::ExitedWithCode(0), "") << "root";
        EXPECT_FALSE(fs::exists(rootsHome.path / ".cache")) << "a cache folder made for root";
    }
}

// A folder the user names for libX11's copies stands, for the program and for anything it starts.
TEST(DisplayTest, TheUsersOwnComposeCacheFolderStands) {
    const TemporaryHome home;
    ASSERT_FALSE(home.path.empty());
    setenv("HOME", home.path.c_str(), 1);
    setenv("XCOMPOSECACHE", "/somewhere/of/their/own", 1);
    OfferComposeCache();
    EXPECT_STREQ(std::getenv("XCOMPOSECACHE"), "/somewhere/of/their/own");
    EXPECT_FALSE(fs::exists(home.path / ".cache"));
    unsetenv("XCOMPOSECACHE");
}
