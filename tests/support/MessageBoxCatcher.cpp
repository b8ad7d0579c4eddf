/*
 * A timeout that re-arms itself looks for a modal window every 0.02 seconds, so it also runs
 * inside a message box's own loop, where it records the box and hides it.
 */
#include "MessageBoxCatcher.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <chrono>

namespace {
constexpr double kPollSeconds = 0.02;
}

MessageBoxCatcher::MessageBoxCatcher(double holdSeconds) : holdSeconds_(holdSeconds) {
    Fl::add_timeout(kPollSeconds, Poll, this);
}

MessageBoxCatcher::~MessageBoxCatcher() {
    Fl::remove_timeout(Poll, this);
}

void MessageBoxCatcher::Poll(void* data) {
    auto* self = static_cast<MessageBoxCatcher*>(data);
    // Re-armed before the early returns below, so polling goes on whether or not a box is up.
    Fl::repeat_timeout(kPollSeconds, Poll, self);
    // A pop-up menu is modal too while it is open; it is no message box.
    Fl_Window* box = Fl::modal();
    if (!box || !box->shown() || box->menu_window())
        return;
    // Counts polls: a hold of 0.4 takes about 20.
    self->heldSeconds_ += kPollSeconds;
    if (self->heldSeconds_ < self->holdSeconds_)
        return;
    self->heldSeconds_ = 0;
    SeenMessageBox seen;
    seen.caption = box->label() ? box->label() : "";
    for (int i = 0; i < box->children(); ++i) {
        auto* child = dynamic_cast<Fl_Box*>(box->child(i));
        if (!child || !child->label())
            continue;
        (child->labeltype() == FL_NO_LABEL ? seen.icon : seen.text) = child->label();
    }
    self->seen_.push_back(seen);
    box->hide();
}
