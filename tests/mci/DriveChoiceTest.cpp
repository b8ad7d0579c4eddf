// One image named two ways is one drive: the names an image drive goes by.
#include <gtest/gtest.h>

#include "mci/cdaudio/DriveChoice.h"

namespace {

TEST(ImageDrivePath, EveryNameOfAnImageComesToOnePath) {
    struct Case {
        const char* path;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"disc.cue", "/home/u", "/home/u/disc.cue"},
        {"./disc.cue", "/home/u/", "/home/u/disc.cue"},
        {"cds/../disc.cue", "/home/u", "/home/u/disc.cue"},
        {"../v/disc.cue", "/home/u", "/home/v/disc.cue"},
        {"/a//b/./c/../disc.cue", "/ignored", "/a/b/disc.cue"},
        {"../../../disc.cue", "/home", "/disc.cue"},
        {"/", "/x", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mci::imageDrivePath(c.path, c.folder), c.expected) << c.path << " in " << c.folder;
}

} // namespace
