// Every button presses alike: down while the left button is held with the pointer on it, up once the
// pointer leaves, a click only when let go on the button. One scenario, run on each kind of button:
// the speed button, the bitmap button and the message box's OK button.
#include <chrono>
#include <cstring>

#include "ControlsForm.h"

namespace {

// A button under test: where it is in its window, the point of its outer edge that shows whether it
// is up (highlight) or down (dark shadow), and how many clicks it has had.
struct PressedButton {
    Fl_Window* window;
    int x, y, w, h;
    int edge; // the outer edge's offset from the corner (1 inside a focus ring)
    std::function<int()> clicks;
};

void SendMouse(const PressedButton& b, int event, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = b.window->x() + x;
    Fl::e_y_root = b.window->y() + y;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = event == FL_RELEASE ? 0 : FL_BUTTON1;
    Fl::handle(event, b.window);
}

TRGB EdgeColour(const PressedButton& b) {
    Fl::flush();
    b.window->make_current();
    unsigned char rgb[3];
    fl_read_image(rgb, b.x + b.edge, b.y + b.edge, 1, 1, 0);
    return {rgb[0], rgb[1], rgb[2]};
}

void PressScenario(const PressedButton& b) {
    const TRGB up = ColorToRGB(clBtnHighlight), down = ColorToRGB(cl3DDkShadow);
    const int insideX = b.x + b.w / 2, insideY = b.y + b.h / 2, aboveY = b.y - 5;
    SendMouse(b, FL_PUSH, insideX, insideY);
    EXPECT_EQ(EdgeColour(b), down) << "pressed";
    SendMouse(b, FL_DRAG, insideX, aboveY);
    EXPECT_EQ(EdgeColour(b), up) << "dragged off while held";
    SendMouse(b, FL_DRAG, insideX, insideY);
    EXPECT_EQ(EdgeColour(b), down) << "dragged back on";
    SendMouse(b, FL_DRAG, insideX, aboveY);
    SendMouse(b, FL_RELEASE, insideX, aboveY);
    EXPECT_EQ(EdgeColour(b), up) << "let go off the button";
    EXPECT_EQ(b.clicks(), 0) << "let go off the button";
    SendMouse(b, FL_PUSH, insideX, insideY);
    SendMouse(b, FL_RELEASE, insideX, insideY);
    EXPECT_EQ(b.clicks(), 1) << "let go on the button";
}

using Scenario = std::function<void(const PressedButton&)>;

void RunOnControl(TControl* control, int edge, const Scenario& scenario) {
    int clicks = 0;
    control->OnClick = [&](TObject*) { ++clicks; };
    scenario({control->Widget()->window(), control->WindowX(), control->WindowY(), control->Width(),
              control->Height(), edge, [&] { return clicks; }});
    control->OnClick = nullptr;
}

// Runs a scenario on the OK button of a message box, from inside the box's own loop, once the box
// is up and drawn; a click on OK closes the box. A box that is not ready within a few seconds, or
// is still up afterwards, is closed as a failure.
class OkButtonRun {
  public:
    explicit OkButtonRun(Scenario scenario)
        : scenario_(std::move(scenario)),
          deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(5)) {
        Fl::add_timeout(kPollSeconds, Poll, this);
        Application->MessageBox("Press me", "press", MB_OK);
        EXPECT_TRUE(ran_) << "the box was never up and drawn";
    }
    ~OkButtonRun() { Fl::remove_timeout(Poll, this); }
    OkButtonRun(const OkButtonRun&) = delete;
    OkButtonRun& operator=(const OkButtonRun&) = delete;

  private:
    static constexpr double kPollSeconds = 0.02;
    static Fl_Widget* OkButtonOf(Fl_Window* box) {
        for (int i = 0; i < box->children(); ++i)
            if (box->child(i)->label() && std::strcmp(box->child(i)->label(), "OK") == 0)
                return box->child(i);
        return nullptr;
    }
    static void Poll(void* data) {
        auto* self = static_cast<OkButtonRun*>(data);
        Fl_Window* box = Fl::modal();
        Fl_Widget* ok = box ? OkButtonOf(box) : nullptr;
        const bool timeUp = std::chrono::steady_clock::now() >= self->deadline_;
        if (!ok || !box->visible() || box->damage()) {
            if (box && timeUp)
                box->hide();
            else
                Fl::repeat_timeout(kPollSeconds, Poll, self);
            return;
        }
        self->ran_ = true;
        self->scenario_({box, ok->x(), ok->y(), ok->w(), ok->h(), 0, [box] { return box->shown() ? 0 : 1; }});
        if (box->shown())
            box->hide();
    }
    Scenario scenario_;
    std::chrono::steady_clock::time_point deadline_;
    bool ran_ = false;
};

using ButtonPressTest = ControlsFormTest;

TEST_F(ButtonPressTest, EveryButtonPressesAlike) {
    const struct {
        const char* button;
        std::function<void(const Scenario&)> run;
    } buttons[] = {
        {"speed button", [this](const Scenario& s) { RunOnControl(form->Plain, 0, s); }},
        // Pressed, the bitmap button takes the focus: a black ring round its edge.
        {"bitmap button", [this](const Scenario& s) { RunOnControl(form->Push, 1, s); }},
        {"message box's OK button", [](const Scenario& s) { OkButtonRun run(s); }},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        b.run(PressScenario);
    }
}

} // namespace
