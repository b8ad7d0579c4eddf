/*
 * Answers file dialogs from an FLTK timer, which also runs inside a dialog's own event loop while
 * the test's code is blocked there. Each poll looks for a shown window with the expected title and
 * the dialog's controls, then fills in the name and confirms, or cancels.
 */
#include "FileDialogAnswerer.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>

#include <cstring>

namespace {

constexpr double kPollSeconds = 0.02;

// Searches depth first and returns the first match; a null label matches any widget of the type.
template <class Widget> Widget* FindIn(Fl_Group* group, const char* label = nullptr) {
    for (int i = 0; i < group->children(); ++i) {
        Fl_Widget* child = group->child(i);
        auto* found = dynamic_cast<Widget*>(child);
        if (found && (!label || (child->label() && std::strcmp(child->label(), label) == 0)))
            return found;
        if (Fl_Group* inner = child->as_group())
            if (Widget* deeper = FindIn<Widget>(inner, label))
                return deeper;
    }
    return nullptr;
}

} // namespace

FileDialogAnswerer::FileDialogAnswerer(std::string title, std::string answer)
    : title_(std::move(title)), answer_(std::move(answer)) {
    Fl::add_timeout(kPollSeconds, Poll, this);
}

FileDialogAnswerer::~FileDialogAnswerer() {
    // The timer holds a bare pointer to this object, so it must not outlive it.
    Fl::remove_timeout(Poll, this);
}

void FileDialogAnswerer::Poll(void* data) {
    auto* self = static_cast<FileDialogAnswerer*>(data);
    // Armed again before the search, so polling goes on whichever way this call ends.
    Fl::repeat_timeout(kPollSeconds, Poll, self);
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (!window->shown() || !window->label() || self->title_ != window->label())
            continue;
        auto* name = FindIn<Fl_File_Input>(window);
        auto* ok = FindIn<Fl_Return_Button>(window);
        // Found by label, since the return button is an Fl_Button too.
        auto* cancel = FindIn<Fl_Button>(window, "Cancel");
        if (!name || !ok || !cancel)
            continue;
        ++self->answered_;
        if (self->answer_.empty()) {
            cancel->do_callback();
        } else {
            name->value(self->answer_.c_str());
            ok->do_callback();
        }
        return;
    }
}
