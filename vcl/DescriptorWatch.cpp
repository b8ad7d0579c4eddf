/*
 * Keeps a descriptor registered with FLTK's event loop while the object lives and runs the stored
 * callback through the application's Guard.
 */
#include "DescriptorWatch.h"

#include <FL/Fl.H>

#include "Application.h"

TDescriptorWatch::TDescriptorWatch(int fd, std::function<void()> onReady)
    : fd_(fd), onReady_(std::move(onReady)) {
    Fl::add_fd(fd_, FL_READ, Ready, this);
}

TDescriptorWatch::~TDescriptorWatch() {
    // Given no event mask, this drops the read and write callbacks together.
    Fl::remove_fd(fd_);
}

void TDescriptorWatch::SetWatchWrite(bool watch) {
    if (watch == watchWrite_)
        return;
    watchWrite_ = watch;
    if (watch)
        Fl::add_fd(fd_, FL_WRITE, Ready, this);
    else
        Fl::remove_fd(fd_, FL_WRITE);
}

void TDescriptorWatch::Ready(int, void* data) {
    auto* watch = static_cast<TDescriptorWatch*>(data);
    Application->Guard(watch->onReady_);
}
