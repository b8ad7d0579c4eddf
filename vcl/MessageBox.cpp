// The message box: icon, text, one OK button, in the old desktop's look.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <algorithm>

#include "ButtonPress.h"
#include "Dialogs.h"
#include "Painter.h"
#include "Scaling.h"
#include "Windows.h"
#include "detail/WidgetBridge.h"
#include "detail/X11Window.h"

namespace {

// Sizes before scaling; Scaled turns them into the screen's pixels.
constexpr int kIconSize = 32, kMargin = 12, kButtonWidth = 75, kButtonHeight = 23;

const char* IconName(unsigned flags) {
    // Keeps just the icon bits, so button flags in the same word do not disturb the match. Any
    // other icon value gives null, and the box is then laid out without an icon.
    switch (flags & 0xF0) {
    case MB_ICONSTOP:
        return "stop";
    case MB_ICONEXCLAMATION:
        return "exclamation";
    case MB_ICONINFORMATION:
        return "information";
    default:
        return nullptr;
    }
}

// The icon widget keeps its kind in its (hidden) label so that it can be told apart.
class IconBox : public Fl_Box {
  public:
    // FLTK keeps the label pointer without copying the text, so the kind must outlive the widget;
    // the literals from IconName do.
    IconBox(int x, int y, const char* kind) : Fl_Box(x, y, Scaled(kIconSize), Scaled(kIconSize), kind) {
        labeltype(FL_NO_LABEL);
    }
    void draw() override {
        const std::string kind = label();
        if (kind == "stop")
            DrawDisc(clRed, clWhite, "X");
        else if (kind == "information")
            DrawDisc(clBlue, clWhite, "i");
        else
            DrawWarning();
    }

  private:
    void DrawDisc(TColor fill, TColor mark, const char* glyph) {
        const TRGB f = ColorToRGB(fill), m = ColorToRGB(mark);
        fl_color(0, 0, 0);
        const int size = w(), edge = Scaled(1);
        // The outline is a black disc showing round a smaller coloured one: unscaled, 32 pixels
        // across under 30.
        fl_pie(x(), y(), size, size, 0, 360);
        fl_color(f.r, f.g, f.b);
        fl_pie(x() + edge, y() + edge, size - 2 * edge, size - 2 * edge, 0, 360);
        fl_color(m.r, m.g, m.b);
        fl_font(FL_HELVETICA_BOLD, Scaled(20));
        fl_draw(glyph, x(), y(), size, size, FL_ALIGN_CENTER);
    }
    void DrawWarning() {
        const auto S = [](int pixels) { return Scaled(pixels); };
        const int size = w(), cx = x() + size / 2, bottom = y() + size - S(2);
        fl_color(0, 0, 0);
        fl_polygon(cx, y(), x(), bottom, x() + size, bottom);
        fl_color(255, 255, 0);
        // The yellow triangle is drawn inside the black one, which leaves a black border. The mark
        // is moved down, to where the triangle is wide enough for it.
        fl_polygon(cx, y() + S(3), x() + S(3), bottom - S(1), x() + size - S(3), bottom - S(1));
        fl_color(0, 0, 0);
        fl_font(FL_HELVETICA_BOLD, S(18));
        fl_draw("!", x(), y() + S(6), size, size - S(6), FL_ALIGN_CENTER);
    }
};

// The OK button closes the box when clicked; it presses like every button of the class library.
class OkButton : public Fl_Widget {
  public:
    OkButton(int x, int y) : Fl_Widget(x, y, Scaled(kButtonWidth), Scaled(kButtonHeight), "OK") {}
    void draw() override {
        const bool down = press_.ShowsDown();
        TPainter painter(x(), y());
        const int width = kButtonWidth, height = kButtonHeight;
        painter.ButtonFrame(0, 0, width, height, down);
        painter.FocusRect(4, 4, width - 8, height - 8);
        TFont font;
        const int tw = TPainter::TextWidth("OK", font), th = TPainter::TextHeight(font);
        // A pressed button counts as 1 here and shifts its caption one pixel right and down: a
        // 17-pixel text starts at 29, or at 30 while pressed.
        painter.Text((width - tw) / 2 + down, (height - th) / 2 + down, "OK", font, clBtnText);
    }
    // The push must be answered with 1, or FLTK would not send this widget the drags and the
    // release that follow.
    int handle(int event) override {
        switch (event) {
        case FL_PUSH:
            press_.MouseDown(EventMouseButton(), active());
            return 1;
        case FL_DRAG:
        case FL_MOVE:
            press_.MouseMove(Fl::event_inside(this));
            return 1;
        case FL_ENTER:
            press_.MouseEnter();
            return 1;
        case FL_LEAVE:
            press_.MouseLeave();
            return 1;
        case FL_RELEASE:
            // Hiding the window is what ends the loop in ShowMessageBox.
            if (press_.MouseUp(EventMouseButton(), Fl::event_inside(this)))
                window()->hide();
            return 1;
        default:
            return Fl_Widget::handle(event);
        }
    }

  private:
    TButtonPress press_{[this] { redraw(); }};
};

class MessageBoxWindow : public Fl_Double_Window {
  public:
    MessageBoxWindow(int w, int h, const char* caption, std::string clip)
        : Fl_Double_Window(w, h), clipboard_(std::move(clip)) {
        copy_label(caption);
        const TRGB face = ColorToRGB(clBtnFace);
        color(fl_rgb_color(face.r, face.g, face.b));
    }
    int handle(int event) override {
        // Looks at both events, since FLTK offers a key that no widget took a second time as a
        // shortcut.
        if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
            const int key = Fl::event_key();
            if (key == FL_Enter || key == FL_KP_Enter || key == ' ' || key == FL_Escape) {
                hide();
                return 1;
            }
            if ((Fl::event_state() & FL_CTRL) && key == 'c') {
                // The last argument chooses the clipboard rather than the mouse selection.
                Fl::copy(clipboard_.c_str(), static_cast<int>(clipboard_.size()), 1);
                return 1;
            }
        }
        return Fl_Double_Window::handle(event);
    }

  private:
    std::string clipboard_;
};

// Text lines and their measures in the message-box font.
struct TextBlock {
    int width = 0, height = 0;
};

TextBlock Measure(const std::string& text, const TFont& font) {
    // A starting width of 0 turns wrapping off, so lines break only at newlines. Font and size
    // must match those of the message widget below, or the text would not fit its box.
    int w = 0, h = 0;
    fl_font(FL_HELVETICA, Scaled(font.PixelSize()));
    fl_measure(text.c_str(), w, h, 0);
    return {w, h};
}

} // namespace

// Runs its own event loop and returns once the box is closed. Button, keys and window closing all
// give IDOK, and of the flags only the icon bits count.
int ShowMessageBox(const std::string& text, const char* caption, unsigned flags) {
    if (!caption)
        caption = DefaultMessageBoxCaption;
    // Measuring text needs the display connection, and the box may come up before any window has
    // opened it.
    fl_open_display();
    EndMenu(); // an open menu would keep the mouse and the keyboard from the box

    // Measured and laid out in the screen's pixels.
    const TFont font;
    const TextBlock block = Measure(text, font);
    const char* icon = IconName(flags);
    const int margin = Scaled(kMargin), iconSize = Scaled(kIconSize);
    const int buttonWidth = Scaled(kButtonWidth), buttonHeight = Scaled(kButtonHeight);
    // Unscaled, the text starts at 12 + 32 + 12 = 56 beside an icon and at 12 without one.
    const int textLeft = margin + (icon ? iconSize + margin : 0);
    const int bodyHeight = std::max(block.height, icon ? iconSize : 0);
    // Never narrower than the button with its margins, 75 + 24 = 99 unscaled. With an icon, a text
    // 200 wide makes the box 56 + 200 + 12 = 268 wide.
    const int w = std::max(textLeft + block.width + margin, buttonWidth + 2 * margin);
    const int h = margin + bodyHeight + margin + buttonHeight + margin;

    Fl_Window* previouslyActive = Fl::focus() ? Fl::focus()->window() : nullptr;
    // For a top-level window that has the focus itself, window() gives null, so the focus widget
    // is tried as a window.
    if (!previouslyActive && Fl::focus())
        previouslyActive = Fl::focus()->as_window();
    MessageBoxWindow box(w, h, caption,
                         std::string("---------------------------\n") + caption +
                             "\n---------------------------\n" + text +
                             "\n---------------------------\nOK\n---------------------------\n");
    // Widgets created before box.end() become children of the box, which deletes them when it goes
    // out of scope.
    if (icon)
        new IconBox(margin, margin, icon);
    // Centres a text lower than the icon: one 16 high beside a 32-pixel icon starts at 12 + 8 =
    // 20.
    auto* message = new Fl_Box(textLeft, margin + (bodyHeight - block.height) / 2, block.width, block.height);
    message->copy_label(text.c_str());
    message->labelfont(FL_HELVETICA);
    message->labelsize(Scaled(font.PixelSize()));
    message->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP);
    new OkButton((w - buttonWidth) / 2, h - margin - buttonHeight);
    box.end();
    box.position((Fl::w() - w) / 2, (Fl::h() - h) / 2);
    // Equal minimum and maximum sizes keep the user from resizing the box.
    box.size_range(w, h, w, h);
    // Has to come before the window is shown for FLTK to treat it as modal.
    box.set_modal();
    ShowDialog(&box, MainFormWindow()); // a box belongs to the main window
    // A minimised window still counts as shown, so the loop goes on until the box is really
    // closed.
    while (box.shown()) {
        Fl::wait();
        // A window manager that offers minimising every dialog (openbox does, whatever the box
        // asks) minimises the player with its box; a modal box out of sight would leave a player
        // that answers nothing. Mapping the box again brings both back.
        if (box.shown() && !box.visible())
            box.show();
    }
    // The window may have been closed while the box was up; it gets the focus back only if it is
    // still open.
    if (previouslyActive && previouslyActive->shown())
        previouslyActive->take_focus();
    return IDOK;
}
