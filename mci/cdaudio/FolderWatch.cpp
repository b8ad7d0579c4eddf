#include "mci/cdaudio/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace mci {

namespace {

// What counts as a change of a file a person touches, rewrites or replaces, or of the folder.
constexpr std::uint32_t changeEvents = IN_ATTRIB | IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE |
                                       IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FolderWatch::FolderWatch() : inotify_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
    if (inotify_ >= 0)
        ::close(inotify_);
}

bool FolderWatch::watch(const std::set<std::string>& folders) {
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (folders.count(it->first) == 0) {
            inotify_rm_watch(inotify_, it->second);
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
    working_ = inotify_ >= 0;
    for (const std::string& folder : folders) {
        if (!working_ || watched_.count(folder) != 0)
            continue;
        const int descriptor = inotify_add_watch(inotify_, folder.c_str(), changeEvents | IN_ONLYDIR);
        if (descriptor < 0)
            working_ = false;
        else
            watched_[folder] = descriptor;
    }
    return working_;
}

// Every event counts: which file changed does not matter, only that the image is looked at again.
// A queue that overflowed lost events, which counts as a change too. The queue is read a bounded
// number of times: in a folder that keeps changing (a file being written beside the image) events
// come as fast as they are read, and what is left only makes the next call look again.
bool FolderWatch::changed() {
    if (!working_)
        return true;
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    constexpr int mostReads = 16;
    ssize_t got = 0;
    for (int reads = 0; reads < mostReads && (got = ::read(inotify_, buffer, sizeof buffer)) > 0; ++reads) {
        changed = true;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & (IN_IGNORED | IN_MOVE_SELF))
                forget(event->wd);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return changed;
}

// A folder removed or moved away is watched no more: the next watch() watches what is at its path
// then, if anything.
void FolderWatch::forget(int descriptor) {
    for (auto it = watched_.begin(); it != watched_.end(); ++it)
        if (it->second == descriptor) {
            inotify_rm_watch(inotify_, descriptor);
            watched_.erase(it);
            return;
        }
}

} // namespace mci
