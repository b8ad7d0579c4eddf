// Watches for the class library's modal message boxes while a test runs: each box that opens is
// read (caption, text, icon) and closed with its OK button, from inside the box's own loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EventLoop.h" // the tests that catch boxes run the loop

struct SeenMessageBox {
    std::string caption;
    std::string text;
    std::string icon; // "stop", "exclamation", "information" or "" for none
};

class MessageBoxCatcher {
  public:
    // holdSeconds: how long each box stays up before it is closed.
    explicit MessageBoxCatcher(double holdSeconds = 0);
    ~MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    const std::vector<SeenMessageBox>& Seen() const { return seen_; }

  private:
    static void Poll(void* data);
    std::vector<SeenMessageBox> seen_;
    double holdSeconds_;
    double heldSeconds_ = 0;
};
