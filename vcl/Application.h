// TApplication: the program's title, its forms, the message loop, modal message boxes and the
// exception display through which every event of the class library is dispatched.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "Classes.h"

class TForm;

// OnIdle's handler: Done, true unless the handler sets it false, lets the loop wait for the next
// event; false has the handler run again at once.
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    std::string Title;
    // False for a program none of whose windows takes typed text: Initialize then opens the display
    // without the locale's compose table, which is much of a small window's start-up. Keys still
    // arrive as their characters; compose and dead-key sequences no longer combine.
    bool TakesTextInput = true;

    // Also gives every window of the program the executable's icon "MAINICON", where it has one.
    void Initialize();
    // The name the window system knows every window of the program by (its WM_CLASS): the main
    // window, message boxes and dialogs alike, so that a desktop keeps them together. Takes effect
    // for the windows shown after it.
    void SetWindowClass(const std::string& name);
    // Creates a form owned by the application; the first one becomes the main form.
    template <class TFormClass> void CreateForm(TFormClass*& reference) {
        reference = nullptr;
        auto* form = new TFormClass(this);
        reference = form;
        if (!mainForm_)
            mainForm_ = form;
    }
    TForm* MainForm() const { return mainForm_; }

    // Runs code once the message loop runs, as an event of it (an exception goes to the exception
    // display).
    void Post(const std::function<void()>& code);
    // Shows the main form and dispatches events until Terminate; then destroys the forms.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Runs each time the message loop has handled the events at hand, before it waits for more
    // (also in the loops of message boxes and dialogs).
    TIdleEvent OnIdle;
    // Whether a modal window (a message box, a file dialog) is up: the program's other windows
    // take no input meanwhile.
    bool ModalShown() const;

    // A modal message box owned by the application: text, caption (nullptr: the system's default
    // caption), MB_* flags. Returns IDOK.
    int MessageBox(const std::string& text, const char* caption, unsigned flags);

    // The exception display: the message followed by "." under the title, with the stop icon.
    void ShowException(const std::exception& e);
    // Runs code of an event; an exception it raises goes to the exception display.
    void Guard(const std::function<void()>& code);
    void DispatchEvent(const TNotifyEvent& event, TObject* sender);
    // The same for a repeating event: a failure with the same message as the event's previous,
    // uninterrupted failure is not shown again, so a tick that fails every time raises one box.
    void DispatchRepeatingEvent(const TNotifyEvent& event, TObject* sender, std::string& lastFailure);

  private:
    static void Idle(void* data);

    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* const Application;
