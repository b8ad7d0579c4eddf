#include "Application.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <memory>
#include <optional>

#include "Dialogs.h"
#include "Forms.h"
#include "Hints.h"
#include "Resources.h"
#include "Scaling.h"
#include "Windows.h"
#include "detail/ToolkitPreferences.h"
#include "detail/X11Window.h"
#include "detail/XpmImage.h"

// Never destroyed: Run destroys the forms when the message loop ends, and a program that ends
// another way (exit from a lost display, say) must not tear windows down after FLTK has gone.
TApplication* const Application = new TApplication();

namespace {

// The executable's own icon, which every window of the program shows unless its form has another.
constexpr const char* applicationIcon = "MAINICON";

} // namespace

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    terminated_ = false;
    ReadToolkitOptionsInMemory();
    if (TakesTextInput)
        OpenDisplayWithComposeCache();
    else
        OpenDisplayWithoutTextInput();
    ReadXResourcesOnce();
    // FLTK's own widgets (the open dialog, hints) take their text size from FL_NORMAL_SIZE.
    static const int normalSize = FL_NORMAL_SIZE;
    FL_NORMAL_SIZE = Scaled(normalSize);
    InstallHints();
    Fl::remove_check(Idle, this);
    Fl::add_check(Idle, this);
    if (HasResource(applicationIcon, "XPM")) {
        const TXpmImage icon = LoadXpmResource(applicationIcon);
        Fl_Window::default_icon(icon.image.get()); // copied by FLTK
    }
}

void TApplication::SetWindowClass(const std::string& name) {
    Fl_Window::default_xclass(name.c_str()); // copied by FLTK
}

void TApplication::Post(const std::function<void()>& code) {
    Fl::add_timeout(
        0.0,
        [](void* data) {
            const std::unique_ptr<std::function<void()>> posted(static_cast<std::function<void()>*>(data));
            Application->Guard(*posted);
        },
        new std::function<void()>(code));
}

void TApplication::Run() {
    if (mainForm_) {
        mainForm_->Show();
        while (!terminated_ && Fl::first_window())
            Fl::wait();
    }
    terminated_ = true;
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    mainForm_ = nullptr;
}

void TApplication::Terminate() {
    terminated_ = true;
    while (Fl_Window* w = Fl::first_window())
        w->hide();
}

bool TApplication::ModalShown() const {
    return Fl::modal() != nullptr;
}

void TApplication::Idle(void* data) {
    auto* application = static_cast<TApplication*>(data);
    if (!application->OnIdle)
        return;
    bool done = true;
    application->Guard([&] { application->OnIdle(application, done); });
    if (!done)
        Fl::add_timeout(0.0, [](void*) {}); // the wait returns at once, and the check runs again
}

int TApplication::MessageBox(const std::string& text, const char* caption, unsigned flags) {
    return ShowMessageBox(text, caption, flags);
}

// The message ends with a full stop: one is added unless it already ends with one (the media
// layer's error texts are whole sentences).
void TApplication::ShowException(const std::exception& e) {
    std::string message = e.what();
    if (message.empty() || message.back() != '.')
        message += ".";
    MessageBox(message, Title.c_str(), MB_OK | MB_ICONSTOP);
}

namespace {

// Runs code; returns the message of the exception it raised, or nullopt.
std::optional<std::string> Failure(const std::function<void()>& code) {
    try {
        code();
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("Unknown exception");
    }
    return std::nullopt;
}

} // namespace

void TApplication::Guard(const std::function<void()>& code) {
    if (const auto failure = Failure(code))
        ShowException(Exception(*failure));
}

void TApplication::DispatchEvent(const TNotifyEvent& event, TObject* sender) {
    if (event)
        Guard([&] { event(sender); });
}

void TApplication::DispatchRepeatingEvent(const TNotifyEvent& event, TObject* sender,
                                          std::string& lastFailure) {
    if (!event)
        return;
    const auto failure = Failure([&] { event(sender); });
    if (failure && *failure != lastFailure)
        ShowException(Exception(*failure));
    lastFailure = failure.value_or("");
}
