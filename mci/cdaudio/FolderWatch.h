// Tells whether something changed in a set of folders (a file in them written, touched, created,
// removed or renamed; a folder itself removed or moved) since it was last asked, through inotify:
// the kernel queues the changes as they are made, and asking reads the queue without waiting. A
// virtual drive looks at its image's files again only after a change, so a drive asked many times
// a second costs one read of the queue each time instead of a stat() of every file.
//
// Without inotify (the system's limit of watches reached, a folder that does not exist yet) the
// watch is not working, and the drive looks at its files each time it is asked, as without one.
// One thread at a time uses a watch.
#pragma once

#include <map>
#include <set>
#include <string>

namespace mci {

class FolderWatch {
  public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The folders watched from now on; whether every one of them is.
    bool watch(const std::set<std::string>& folders);
    // Whether the folders may have changed since the last call: true when the watch is not
    // working.
    bool changed();

  private:
    void forget(int descriptor);

    int inotify_ = -1;
    bool working_ = false;
    std::map<std::string, int> watched_; // folder -> watch descriptor
};

} // namespace mci
