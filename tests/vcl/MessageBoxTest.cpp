// What a message box tells the window manager: a dialog of fixed size, modal, belonging to the
// application's main window while that is shown, so that a window manager frames it as a dialog
// (no maximise or minimise buttons).
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <algorithm>
#include <gtest/gtest.h>

#include "MessageBoxCatcher.h"
#include "TestForm.h"
#include "WindowManagerHints.h"
#include "vcl/Application.h"
#include "vcl/Windows.h"

namespace {

// A form the application can create as its main form.
class TMainForm : public TTestForm {
  public:
    explicit TMainForm(TComponent* owner) : TTestForm(owner, "GOODFORM") {}
};

// The box as the window manager is told about it, with its size.
struct SeenBox {
    bool seen = false;
    WindowManagerHints hints;
    int w = 0, h = 0;
};

// Reads the hints of the message box once it is up, then closes it.
class BoxReader {
  public:
    BoxReader() { Fl::add_timeout(kPollSeconds, Poll, this); }
    ~BoxReader() { Fl::remove_timeout(Poll, this); }
    BoxReader(const BoxReader&) = delete;
    BoxReader& operator=(const BoxReader&) = delete;
    const SeenBox& Seen() const { return seen_; }

  private:
    static constexpr double kPollSeconds = 0.02;
    static void Poll(void* data) {
        auto* self = static_cast<BoxReader*>(data);
        Fl_Window* box = Fl::modal();
        if (!box || !box->shown() || box->menu_window()) {
            Fl::repeat_timeout(kPollSeconds, Poll, self);
            return;
        }
        self->seen_ = {true, ReadWindowManagerHints(box), box->w(), box->h()};
        box->hide();
    }
    SeenBox seen_;
};

SeenBox ShowBox() {
    BoxReader reader;
    Application->MessageBox("Which window is mine?", "box", MB_OK | MB_ICONINFORMATION);
    return reader.Seen();
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void ExpectFixedSizeModalDialog(const SeenBox& box) {
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.hints.windowTypes, std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    EXPECT_TRUE(Has(box.hints.states, "_NET_WM_STATE_MODAL"));
    EXPECT_EQ(box.hints.minWidth, box.w);
    EXPECT_EQ(box.hints.maxWidth, box.w);
    EXPECT_EQ(box.hints.minHeight, box.h);
    EXPECT_EQ(box.hints.maxHeight, box.h);
}

TEST(MessageBoxWindow, IsAFixedSizeDialogOfTheShownMainWindow) {
    Application->Initialize();
    TMainForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    struct Outcome {
        SeenBox box;
        unsigned long mainWindow = 0;
    } outcome;
    // Run shows the main form and runs the loop, which shows the box; Terminate ends it all.
    Fl::add_timeout(
        0.0,
        [](void* data) {
            auto* outcome = static_cast<Outcome*>(data);
            outcome->mainWindow = XWindowOf(Application->MainForm()->Widget()->as_window());
            outcome->box = ShowBox();
            Application->Terminate();
        },
        &outcome);
    Application->Run();
    ExpectFixedSizeModalDialog(outcome.box);
    EXPECT_NE(outcome.mainWindow, 0u);
    EXPECT_EQ(outcome.box.hints.transientFor, outcome.mainWindow);
}

TEST(MessageBoxWindow, BelongsToNoWindowWithoutAShownMainWindow) {
    // Another window is up, the last one shown: the box still belongs to none.
    auto* form = new TTestForm(Application, "GOODFORM");
    form->Show();
    ASSERT_EQ(Application->MainForm(), nullptr);
    const SeenBox box = ShowBox();
    ExpectFixedSizeModalDialog(box);
    EXPECT_EQ(box.hints.transientFor, 0u);
    delete form;
}

} // namespace
