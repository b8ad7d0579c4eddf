/*
 * Takes over the callback of a file chooser's name field, so that a change of the typed text
 * switches the OK button on or off by whether it names an existing file that is not a folder.
 * Enter still goes to the chooser's own callback.
 */
#include "detail/TypedFileName.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/filename.H>
#include <unistd.h>

namespace {

// The first widget of type T in a window's tree.
template <class T> T* FindWidget(Fl_Group* group) {
    for (int i = 0; i < group->children(); ++i) {
        Fl_Widget* child = group->child(i);
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (Fl_Group* inner = child->as_group())
            if (T* found = FindWidget<T>(inner))
                return found;
    }
    return nullptr;
}

bool NamesAFile(const char* path) {
    return path[0] != '\0' && access(path, F_OK) == 0 && !fl_filename_isdir(path);
}

} // namespace

TypedFileName::TypedFileName(Fl_File_Chooser& chooser) {
    // The chooser's widgets are its own; its window is reached through one that it publishes.
    Fl_Group* window = chooser.previewButton->window();
    auto* field = FindWidget<Fl_File_Input>(window);
    okButton_ = FindWidget<Fl_Return_Button>(window);
    // Without both widgets the field keeps the chooser's own callback.
    if (field == nullptr || okButton_ == nullptr)
        return;
    // Saved before the field's callback is replaced, as Changed needs them for Enter. The field
    // then holds a pointer to this object, which must outlive its calls.
    chooserHandling_ = field->callback();
    chooserData_ = field->user_data();
    field->callback(Changed, this);
}

void TypedFileName::Changed(Fl_Widget* field, void* data) {
    auto* self = static_cast<TypedFileName*>(data);
    const int key = Fl::event_key();
    if (key == FL_Enter || key == FL_KP_Enter)
        return self->chooserHandling_(field, self->chooserData_);
    if (NamesAFile(static_cast<Fl_File_Input*>(field)->value()))
        self->okButton_->activate();
    else
        self->okButton_->deactivate();
}
