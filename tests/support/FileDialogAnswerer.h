// Answers the class library's open-file dialog while a test runs: when the dialog with the given
// title is up, it types the answer into the file name field and presses OK, or presses Cancel when
// the answer is empty. Works from inside the dialog's own loop, as a person would.
#pragma once

#include <string>

class FileDialogAnswerer {
  public:
    FileDialogAnswerer(std::string title, std::string answer);
    ~FileDialogAnswerer();
    FileDialogAnswerer(const FileDialogAnswerer&) = delete;
    FileDialogAnswerer& operator=(const FileDialogAnswerer&) = delete;

    // How many dialogs it answered.
    int Answered() const { return answered_; }

  private:
    static void Poll(void* data);
    std::string title_;
    std::string answer_;
    int answered_ = 0;
};
