// Modal dialogs: the message box (MB_* flags of Windows.h) and the open-file dialog.
#pragma once

#include <string>

// Shows a modal message box and returns when it is closed (IDOK). While it is up, the other
// windows take no input and timers keep ticking. caption nullptr: the system's default caption.
// Ctrl+C in the box copies its caption and text to the clipboard. The box is a dialog of the main
// form's window while that is shown, of fixed size; a pop-up menu open when it comes up closes.
int ShowMessageBox(const std::string& text, const char* caption, unsigned flags);

// The caption the system gives a message box shown without one.
inline const char* const DefaultMessageBoxCaption = "Error";

#include "Classes.h"

// The open-file dialog: modal, starts on the file last chosen, keeps the filter last chosen.
class TOpenDialog : public TComponent {
  public:
    explicit TOpenDialog(TComponent* AOwner);

    std::string Title;
    std::string Filter;  // "Description|*.ext; *.ext2|All Files|*.*"
    int FilterIndex = 1; // 1-based
    std::string FileName;
    bool FileMustExist = false;

    // True with FileName set to the chosen file's full path; false when cancelled.
    bool Execute();

    void SetProperty(const std::string& name, const TValue& value) override;
};

// The filter in FLTK's chooser syntax: "Description (*.{ext,ext2})\tAll Files (*)".
std::string ChooserFilter(const std::string& filter);
