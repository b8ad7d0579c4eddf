// TDescriptorWatch: runs code on the message loop whenever a file descriptor is ready, so that a
// connection of the program (the session bus, say) is served on the one GUI thread, between
// clicks and timer ticks, without a thread of its own. The code runs through the application's
// event dispatch.
#pragma once

#include <functional>

class TDescriptorWatch {
  public:
    // Watches fd for reading; onReady runs each time it is readable (or writable, while
    // SetWatchWrite asks for that too). The descriptor stays the caller's.
    TDescriptorWatch(int fd, std::function<void()> onReady);
    ~TDescriptorWatch();
    TDescriptorWatch(const TDescriptorWatch&) = delete;
    TDescriptorWatch& operator=(const TDescriptorWatch&) = delete;

    // Whether the watch also waits for the descriptor to take writing: while output is queued.
    void SetWatchWrite(bool watch);

  private:
    static void Ready(int fd, void* data);

    int fd_;
    std::function<void()> onReady_;
    bool watchWrite_ = false;
};
