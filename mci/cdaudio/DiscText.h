// The titles and performers of a disc and its tracks, where the disc has them: CD-TEXT read by
// the drive, or a cue sheet's TITLE and PERFORMER lines. UTF-8; empty where the disc gives none.
#pragma once

#include <string>
#include <vector>

namespace mci {

struct DiscText {
    struct Entry {
        std::string title, performer;
    };
    Entry disc;
    std::vector<Entry> tracks; // in the table of contents' order
};

} // namespace mci
