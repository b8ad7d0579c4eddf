// A form with each kind of control, read from resources/controls.dfm, and a fixture that shows it
// and sends it mouse and key events through FLTK's event dispatch, as the window system would.
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

#include "MessageBoxCatcher.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// FLTK's screen reader, declared here because its header brings in X11's names, one of which
// (Screen) the class library uses for its own.
unsigned char* fl_read_image(unsigned char* p, int X, int Y, int W, int H, int alpha);

inline std::ostream& operator<<(std::ostream& out, const TRGB& c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

class TControlsForm : public TForm {
  public:
    explicit TControlsForm(TComponent* owner) : TForm(owner) {
        PublishField("Panel", Panel);
        PublishField("Other", Other);
        PublishField("SourceA", SourceA);
        PublishField("SourceB", SourceB);
        PublishField("SourceC", SourceC);
        PublishField("Plain", Plain);
        PublishField("Elsewhere", Elsewhere);
        PublishField("Push", Push);
        PublishField("Idle", Idle);
        PublishField("Readout", Readout);
        PublishField("Bar", Bar);
        PublishField("Meter", Meter);
        PublishField("Clock", Clock);
        ReadForm("CONTROLS");
    }

    TPanel *Panel = nullptr, *Other = nullptr;
    TSpeedButton *SourceA = nullptr, *SourceB = nullptr, *SourceC = nullptr, *Plain = nullptr,
                 *Elsewhere = nullptr;
    TBitBtn *Push = nullptr, *Idle = nullptr;
    TLabel *Readout = nullptr, *Clock = nullptr; // the clock overlaps the meter's top rows
    TProgressBar *Bar = nullptr, *Meter = nullptr;
};

class ControlsFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = new TControlsForm(Application);
        form->Show();
        RunEventLoopUntil([this] { return Window()->visible() && !Window()->damage(); }, 5);
    }
    void TearDown() override { delete form; }
    // Runs the event loop until the window has drawn everything it had to; false after 5 seconds.
    bool DrawnOut() {
        return RunEventLoopUntil([this] { return !Window()->damage(); }, 5);
    }

    Fl_Window* Window() const { return form->Widget()->as_window(); }

    // A left-button event at a point of the control, in its own coordinates.
    void Mouse(int event, TControl* control, int x, int y) {
        Fl::e_x = control->WindowX() + x;
        Fl::e_y = control->WindowY() + y;
        Fl::e_x_root = Window()->x() + Fl::e_x;
        Fl::e_y_root = Window()->y() + Fl::e_y;
        Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
        Fl::e_state = event == FL_RELEASE ? 0 : FL_BUTTON1;
        Fl::handle(event, Window());
    }
    void Click(TControl* control) {
        Mouse(FL_PUSH, control, control->Width() / 2, control->Height() / 2);
        Mouse(FL_RELEASE, control, control->Width() / 2, control->Height() / 2);
    }
    void Key(int fltkKey) {
        Fl::e_keysym = fltkKey;
        Fl::e_state = 0;
        Fl::handle(FL_SHORTCUT, Window());
    }
    // The colours on the screen over a rectangle of the control, row by row, once all is drawn.
    std::vector<TRGB> ScreenArea(TControl* control, int x, int y, int w, int h) {
        Fl::flush();
        Window()->make_current();
        std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
        fl_read_image(rgb.data(), control->WindowX() + x, control->WindowY() + y, w, h, 0);
        std::vector<TRGB> area;
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            area.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
        return area;
    }
    TRGB ScreenPixel(TControl* control, int x, int y) { return ScreenArea(control, x, y, 1, 1)[0]; }

    TControlsForm* form = nullptr;
};
