// The file name field of FLTK's file chooser, kept as typed.
#pragma once

class Fl_File_Chooser;
class Fl_Widget;

// FLTK's chooser rewrites its file name field at every key: it completes names, turns a relative
// path into an absolute one and follows each folder typed. Some of those rewrites leave the cursor
// in the middle of the new text, so that the next keys land inside it, and a "/" typed into an
// empty field is dropped: a path typed key by key ends up garbled. With this installed the field
// keeps exactly what is typed; Return still runs the chooser's own handling (open the file, or go
// into the folder named), and the OK button follows, while one types, whether the text names a
// file. Install it before the chooser is shown; it lives as long as the chooser.
class TypedFileName {
  public:
    explicit TypedFileName(Fl_File_Chooser& chooser);
    TypedFileName(const TypedFileName&) = delete;
    TypedFileName& operator=(const TypedFileName&) = delete;

  private:
    static void Changed(Fl_Widget* field, void* self);

    void (*chooserHandling_)(Fl_Widget*, void*) = nullptr;
    void* chooserData_ = nullptr;
    Fl_Widget* okButton_ = nullptr;
};
