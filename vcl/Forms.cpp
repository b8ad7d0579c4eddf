/*
 * Gives each form an FLTK window and handles painting, mouse, keys, dropped files, focus, cursor
 * and context menus. Events enter at FormWindow::handle, which runs the form's handlers through
 * the application's Guard; window messages go through Dispatch to DefaultHandler. The form
 * measures in unscaled units and converts with Scaled and Unscaled where it meets the window. The
 * window starts as a one-pixel placeholder and gets its real size, border and title in
 * CreateHandle, which Show calls the first time, after OnShow.
 */
#include "Forms.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <algorithm>
#include <optional>

#include "Application.h"
#include "Menus.h"
#include "Painter.h"
#include "Resources.h"
#include "Scaling.h"
#include "UriList.h"
#include "detail/CursorImage.h"
#include "detail/WidgetBridge.h"
#include "detail/X11Window.h"
#include "detail/XpmImage.h"

// The window behind a form: paints the form's surface and frame, and turns presses on the form's
// own area into WM_NCHITTEST (dragging when the form answers HTCAPTION), keys into the focused
// control's KeyDown, and the window manager's close request into WM_CLOSE.
class FormWindow : public Fl_Double_Window, public TControlWidgetMark {
  public:
    explicit FormWindow(TForm* form) : Fl_Double_Window(0, 0, 1, 1), form_(form) {
        // An FLTK group makes itself the current group when constructed; without end(), widgets
        // created later would become its children unasked.
        end();
        resizable(nullptr);
        callback(CloseRequested, form);
        user_data(form);
    }
    void draw() override {
        form_->LayoutBeforePaint();
        // PaintFrame fills the whole window, so it has to come before the children or it would
        // paint over them.
        form_->PaintFrame();
        draw_children();
    }
    int handle(int event) override;

  private:
    static void CloseRequested(Fl_Widget*, void* data);
    int HandlePush();
    int HandleKey();
    int HandleDrop(int event);
    TForm* form_;
    bool dragging_ = false;
    int grabX_ = 0, grabY_ = 0;
};

void FormWindow::CloseRequested(Fl_Widget*, void* data) {
    // Escape also lands here; it must not close the window.
    if ((Fl::event() == FL_SHORTCUT || Fl::event() == FL_KEYBOARD) && Fl::event_key() == FL_Escape)
        return;
    auto* form = static_cast<TForm*>(data);
    TMessage message{WM_CLOSE};
    // The request travels as a message; the window closes only when WM_CLOSE reaches
    // DefaultHandler.
    Application->Guard([&] { form->Dispatch(message); });
}

int FormWindow::handle(int event) {
    // The right button belongs to the form, wherever on it the pointer is: it opens the pop-up menu.
    const bool rightButton = Fl::event_button() == FL_RIGHT_MOUSE;
    switch (event) {
    case FL_PUSH:
        // Accepting the push makes FLTK send the matching release here, and that is what opens the
        // menu.
        if (rightButton)
            return 1;
        // Children get the press first. Only one that none of them takes can start dragging the
        // window.
        return Fl_Double_Window::handle(event) ? 1 : HandlePush();
    case FL_DRAG:
        // Keeps the grabbed point under the pointer: grabbed at (50, 30), with the pointer now at
        // (260, 135), the window moves to (210, 105).
        if (dragging_)
            position(Fl::event_x_root() - grabX_, Fl::event_y_root() - grabY_);
        return dragging_ ? 1 : Fl_Double_Window::handle(event);
    case FL_RELEASE:
        if (rightButton) {
            Application->Guard(
                [&] { form_->PopupContextMenu(Unscaled(Fl::event_x()), Unscaled(Fl::event_y())); });
            return 1;
        }
        dragging_ = false;
        return Fl_Double_Window::handle(event);
    case FL_ENTER:
    case FL_MOVE:
        // The children's answer is ignored: the cursor has to be updated over any part of the
        // window, and returning 1 keeps the moves coming.
        Fl_Double_Window::handle(event);
        form_->UpdateCursor(Unscaled(Fl::event_x()), Unscaled(Fl::event_y()));
        return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
        // The window itself accepts FLTK's focus so that keys arrive here; which control they go
        // to is the form's ActiveControl.
        return 1;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        return HandleKey() ? 1 : Fl_Double_Window::handle(event);
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_LEAVE:
    case FL_DND_RELEASE:
    case FL_PASTE:
        return HandleDrop(event) ? 1 : Fl_Double_Window::handle(event);
    default:
        return Fl_Double_Window::handle(event);
    }
}

int FormWindow::HandlePush() {
    const int x = Fl::event_x_root(), y = Fl::event_y_root();
    // Packs the pointer's position in screen pixels, not unscaled, with x in the low 16 bits and y
    // in the next 16: (250, 130) becomes 0x008200FA. The mask on x keeps a negative value from
    // spilling into y's half.
    TMessage message{WM_NCHITTEST, 0, static_cast<std::intptr_t>((x & 0xFFFF) | ((y & 0xFFFF) << 16))};
    Application->Guard([&] { form_->Dispatch(message); });
    // DefaultHandler answers HTCLIENT, so a form that does not answer HTCAPTION stays put.
    dragging_ = message.Result == HTCAPTION;
    grabX_ = x - this->x();
    grabY_ = y - this->y();
    return 1;
}

// FLTK gives the keyboard's media keys as its own key numbers, but for XF86AudioPause, which it
// passes on as X's key symbol.
std::optional<TMediaKey> MediaKeyOf(int key) {
    constexpr int audioPause = 0x1008FF31;
    switch (key) {
    case FL_Media_Play:
        return TMediaKey::Play;
    case audioPause:
        return TMediaKey::Pause;
    case FL_Media_Stop:
        return TMediaKey::Stop;
    case FL_Media_Next:
        return TMediaKey::Next;
    case FL_Media_Prev:
        return TMediaKey::Previous;
    }
    return std::nullopt;
}

int FormWindow::HandleKey() {
    const int key = Fl::event_key();
    // Swallowed here, so that FLTK does not turn it into a close request.
    if (key == FL_Escape)
        return 1;
    if (const std::optional<TMediaKey> media = MediaKeyOf(key)) {
        // With no handler, or under a modal box, the key is reported as unused and FLTK may offer
        // it elsewhere.
        if (!form_->OnMediaKey || Application->ModalShown())
            return 0;
        Application->Guard([&] { form_->OnMediaKey(*media); });
        return 1;
    }
    if (key == FL_Tab) {
        form_->SelectNext(!(Fl::event_state() & FL_SHIFT));
        return 1;
    }
    // Both Enter keys count as VK_RETURN. Zero marks a key that controls are not told of, which
    // goes back to FLTK.
    const int vk = key == ' ' ? VK_SPACE : (key == FL_Enter || key == FL_KP_Enter) ? VK_RETURN : 0;
    TWinControl* active = form_->ActiveControl();
    // CanFocus is asked again at each key, since a control's state may have changed after it
    // became active.
    if (!vk || !active || !active->CanFocus())
        return 0;
    bool handled = false;
    Application->Guard([&] { handled = active->KeyDown(vk); });
    return handled;
}

// A drag over the window is taken when the form takes files; the drop comes as the text FLTK
// pastes: a text/uri-list.
int FormWindow::HandleDrop(int event) {
    if (!form_->OnDropFiles || Application->ModalShown())
        return 0;
    // Accepting FL_DND_RELEASE is what makes FLTK follow it with FL_PASTE, which carries the text.
    if (event != FL_PASTE)
        return 1;
    const std::vector<std::string> files = FilesOfUriList(std::string(Fl::event_text(), Fl::event_length()));
    // A drop that names no files is still accepted, but the handler is not called.
    if (!files.empty())
        Application->Guard([&] { form_->OnDropFiles(files); });
    return 1;
}

// Null before there is a main form and while its window is not shown, so callers must allow for
// that.
Fl_Window* MainFormWindow() {
    const TForm* mainForm = Application->MainForm();
    return mainForm && mainForm->Showing() ? mainForm->window_ : nullptr;
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    window_ = new FormWindow(this);
    AdoptGroup(window_);
    SetColor(clBtnFace);
    Screen->AddForm(this);
}

TForm::~TForm() {
    Screen->RemoveForm(this);
    // Done here rather than left to a base class destructor, so that a component that calls back
    // into the form while it is destroyed still finds the form's own members.
    DestroyComponents();
}

void TForm::CreateWindowParams(TCreateParams& params) {
    params.Caption = Caption();
    params.X = Left();
    params.Y = Top();
    // Width and height are those of the client area; CreateHandle adds the frame the form draws
    // itself.
    params.Width = clientWidth_;
    params.Height = clientHeight_;
    params.Style = WS_CLIPSIBLINGS;
    switch (BorderStyle) {
    case TFormBorderStyle::bsNone:
        params.Style |= WS_POPUP;
        break;
    case TFormBorderStyle::bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case TFormBorderStyle::bsSizeable:
    case TFormBorderStyle::bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    default:
        params.Style |= WS_CAPTION;
        break;
    }
    // Bit 1 is biSystemMenu, as SetProperty sets it.
    if (BorderIcons & 1)
        params.Style |= WS_SYSMENU;
}

namespace {

// The frame drawn by the form itself when the window manager draws no title bar.
int FrameWidthFor(const TCreateParams& params) {
    // The dialog frame is tested first and so wins over a sizing frame. With the styles
    // CreateWindowParams sets, only bsNone lacks a caption, and it gets 0.
    if (params.ExStyle & WS_EX_DLGMODALFRAME)
        return 3;
    if (params.Style & WS_THICKFRAME)
        return 4;
    return (params.Style & WS_BORDER) ? 1 : 0;
}

} // namespace

void TForm::CreateHandle() {
    TCreateParams params;
    CreateWindowParams(params);
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so both are compared: a style with a
    // plain border alone does not count as captioned.
    const bool captioned = (params.Style & WS_CAPTION) == WS_CAPTION;
    frameWidth_ = captioned ? 0 : FrameWidthFor(params);
    // The frame is added on both sides: a client area of 300 by 200 with a frame of 3 makes a
    // window of 306 by 206.
    const int w = params.Width + 2 * frameWidth_, h = params.Height + 2 * frameWidth_;
    const int screenW = Scaled(w), screenH = Scaled(h);
    window_->border(captioned);
    window_->resize(Scaled(params.X), Scaled(params.Y), screenW, screenH);
    // Equal minimum and maximum fix the size: the user cannot resize the window, whatever its
    // border style.
    window_->size_range(screenW, screenH, screenW, screenH);
    // The title is a temporary string, so FLTK has to make its own copy.
    window_->copy_label(WindowTitle(params.Caption).c_str());
    SetBounds(params.X, params.Y, w, h);
}

std::string TForm::WindowTitle(const std::string& caption) const {
    // The application's title, when set, takes the place of the main form's own caption.
    const bool mainForm = Application->MainForm() == this;
    return mainForm && !Application->Title.empty() ? Application->Title : caption;
}

void TForm::CaptionChanged() {
    // Before the first Show there is nothing to update: CreateHandle sets the title from the
    // caption of that moment.
    if (shown_)
        window_->copy_label(WindowTitle(Caption()).c_str());
}

void TForm::Show() {
    if (!shown_) {
        // The handler runs before CreateHandle, so a caption, position or size it changes still
        // goes into the window.
        Application->DispatchEvent(OnShow, this);
        CreateHandle();
        if (!IconResource.empty() && HasResource(IconResource, "XPM")) {
            TXpmImage icon = LoadXpmResource(IconResource);
            window_->icon(icon.image.get()); // copied by FLTK
        }
        if (!activeControl_)
            SelectNext(true);
    }
    if (!shown_ && !window_->border())
        ShowInTaskBar(window_);
    else
        window_->show();
    SendPendingRequests();
    // Close hides the window but leaves this set, so a later Show skips OnShow and CreateHandle.
    shown_ = true;
    // ApplyCursor ignores requests while the window is not shown, so the cursor is chosen here
    // once it is. The screen's cursor goes before the form's own.
    ApplyCursor(Screen->Cursor() != crDefault ? Screen->Cursor() : Cursor());
}

bool TForm::Showing() const {
    return window_->shown();
}

int TForm::ScreenLeft() const {
    return window_->x();
}
int TForm::ScreenTop() const {
    return window_->y();
}

void TForm::Close() {
    // Closing the main form ends the program; any other form is only hidden and can be shown
    // again.
    if (Application->MainForm() == this)
        Application->Terminate();
    else
        window_->hide();
}

void TForm::PaintFrame() {
    TPainter painter(0, 0);
    const int w = Unscaled(window_->w()), h = Unscaled(window_->h());
    painter.FillRect(0, 0, w, h, Color());
    // 3 is the width FrameWidthFor gives to the dialog frame alone; the other nonzero widths get a
    // plain raised bevel.
    if (frameWidth_ == 3)
        painter.DialogFrame(0, 0, w, h);
    else if (frameWidth_ > 0)
        painter.Bevel(0, 0, w, h, TBevelStyle::Raised, frameWidth_);
}

void TForm::Dispatch(TMessage& message) {
    DefaultHandler(message);
}

void TForm::DefaultHandler(TMessage& message) {
    switch (message.Msg) {
    case WM_NCHITTEST:
        message.Result = HTCLIENT;
        break;
    case WM_CLOSE:
        Close();
        break;
    default:
        break;
    }
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_)
        return;
    TWinControl* previous = activeControl_;
    // The new control is recorded before either is told, so both already see the final state in
    // FocusChanged. Null is allowed and leaves no control active.
    activeControl_ = control;
    if (previous)
        previous->FocusChanged();
    if (control)
        control->FocusChanged();
}

void TForm::SelectNext(bool forward) {
    std::vector<TWinControl*> stops;
    CollectTabStops(stops);
    // Reversing the list lets the one search below serve both directions.
    if (!forward)
        std::reverse(stops.begin(), stops.end());
    auto current = std::find(stops.begin(), stops.end(), activeControl_);
    // The search starts after the active control and wraps round: with three stops and the last
    // one active it tries 0, 1 and then 2 again. If no control is active it starts at the first;
    // if none can take the focus, nothing changes.
    const std::size_t start = current == stops.end() ? 0 : (current - stops.begin()) + 1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        TWinControl* candidate = stops[(start + i) % stops.size()];
        if (candidate->CanFocus()) {
            SetActiveControl(candidate);
            return;
        }
    }
}

TControl* TForm::ControlAtWindowPoint(int x, int y, bool mouseTargetsOnly) {
    TControl* found = nullptr;
    TWinControl* container = this;
    while (container) {
        // The point stays in window coordinates, and each container's origin is taken off afresh
        // at each level.
        TControl* hit = container->ControlAtPos(x - container->ClientOriginX(),
                                                y - container->ClientOriginY(), mouseTargetsOnly);
        if (!hit)
            break;
        found = hit;
        // Null for a control that holds no others, which ends the descent with the innermost hit.
        container = dynamic_cast<TWinControl*>(hit);
    }
    return found;
}

TPopupMenu* TForm::ContextMenuAt(int windowX, int windowY) {
    TControl* control = ControlAtWindowPoint(windowX, windowY, true);
    // Climbs from the control under the pointer, or from the form on an empty spot, to the nearest
    // menu that opens by itself; a menu with AutoPopup off is passed over.
    for (control = control ? control : this; control; control = control->Parent())
        if (control->PopupMenu() && control->PopupMenu()->AutoPopup())
            return control->PopupMenu();
    return nullptr;
}

void TForm::PopupContextMenu(int windowX, int windowY) {
    // The menu is placed in screen pixels, so the point is scaled before the window's position is
    // added.
    if (TPopupMenu* menu = ContextMenuAt(windowX, windowY))
        menu->Popup(window_->x_root() + Scaled(windowX), window_->y_root() + Scaled(windowY));
}

void TForm::UpdateCursor(int windowX, int windowY) {
    // A cursor set on the screen overrides those of the controls, as a wait cursor must over the
    // whole window.
    TCursor cursor = Screen->Cursor();
    if (cursor == crDefault) {
        TControl* control = ControlAtWindowPoint(windowX, windowY);
        cursor = control ? control->Cursor() : Cursor();
    }
    ApplyCursor(cursor);
}

void TForm::ApplyCursor(TCursor cursor) {
    // Runs at every mouse move, so FLTK is called only when the cursor really changes.
    if (!window_->shown() || cursor == appliedCursor_)
        return;
    appliedCursor_ = cursor;
    switch (cursor) {
    case crDefault:
    case crArrow:
        window_->cursor(FL_CURSOR_DEFAULT);
        return;
    case crHourGlass:
        window_->cursor(FL_CURSOR_WAIT);
        return;
    case crIBeam:
        window_->cursor(FL_CURSOR_INSERT);
        return;
    case crCross:
        window_->cursor(FL_CURSOR_CROSS);
        return;
    default:
        break;
    }
    HCURSOR image = Screen->Cursors(cursor);
    if (!image || !image->image) {
        window_->cursor(FL_CURSOR_DEFAULT);
        return;
    }
    // The scaled picture is kept with the cursor and made once. The hot spot is scaled along with
    // it, or clicks would land beside the drawn point.
    if (!image->onScreen) {
        // FLTK copies a picture to another size pixel for pixel (its default scaling).
        image->onScreen.reset(image->image->copy(Scaled(image->image->w()), Scaled(image->image->h())));
        image->onScreenHotX = Scaled(image->hotX);
        image->onScreenHotY = Scaled(image->hotY);
    }
    window_->cursor(static_cast<Fl_RGB_Image*>(image->onScreen.get()), image->onScreenHotX,
                    image->onScreenHotY);
}

TNotifyEvent TForm::FindMethod(const std::string& name) const {
    auto it = methods_.find(name);
    // FormReader catches this and adds the object and property to the message.
    if (it == methods_.end())
        throw EReadError("Invalid property value: no method " + name);
    return it->second;
}

void TForm::BindField(TComponent* component) {
    auto it = fields_.find(component->Name);
    // Not every component has a field on the form. Those that do are noted, and the reader later
    // checks that no field was left out.
    if (it == fields_.end())
        return;
    it->second(component);
    boundFields_.push_back(component->Name);
}

void TForm::SetProperty(const std::string& name, const TValue& value) {
    // PixelsPerInch and TextHeight are design-time measures: the layout is in pixels already.
    static constexpr TPublishedProperty<TForm> published[] = {
        {"ClientWidth", [](TForm& f, const TValue& v) { f.clientWidth_ = v.AsInteger(); }},
        {"ClientHeight", [](TForm& f, const TValue& v) { f.clientHeight_ = v.AsInteger(); }},
        {"BorderStyle",
         [](TForm& f, const TValue& v) {
             f.BorderStyle = EnumFromValue<TFormBorderStyle>(
                 v, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
         }},
        {"BorderIcons",
         [](TForm& f, const TValue& v) {
             // One bit for each icon: [biSystemMenu, biMinimize] gives 3.
             f.BorderIcons = (v.Has("biSystemMenu") ? 1 : 0) | (v.Has("biMinimize") ? 2 : 0) |
                             (v.Has("biMaximize") ? 4 : 0);
         }},
        {"Icon", [](TForm& f, const TValue& v) { f.IconResource = v.AsString(); }},
        {"PixelsPerInch", [](TForm&, const TValue& v) { v.AsInteger(); }},
        {"TextHeight", [](TForm&, const TValue& v) { v.AsInteger(); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TWinControl::SetProperty(name, value);
}

bool TForm::SetEvent(const std::string& name, TNotifyEvent handler) {
    // The handler is moved only after BindEvent has turned the name down, because || evaluates its
    // left side first.
    return BindEvent(name, "OnShow", OnShow, handler) || TWinControl::SetEvent(name, std::move(handler));
}
