#include "Controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <algorithm>

#include "Application.h"
#include "Forms.h"
#include "Menus.h"
#include "Painter.h"
#include "WidgetBridge.h"

namespace {

void PaintControl(Fl_Widget& widget);
int HandleControlEvent(Fl_Widget& widget, int event);

class ControlWidget : public Fl_Widget, public TControlWidgetMark {
  public:
    explicit ControlWidget(TControl* control) : Fl_Widget(0, 0, 0, 0) { user_data(control); }
    void draw() override { PaintControl(*this); }
    int handle(int event) override { return HandleControlEvent(*this, event); }
};

class WinControlGroup : public Fl_Group, public TControlWidgetMark {
  public:
    explicit WinControlGroup(TControl* control) : Fl_Group(0, 0, 0, 0) {
        end();
        resizable(nullptr);
        user_data(control);
    }
    void draw() override {
        PaintControl(*this);
        draw_children();
    }
    int handle(int event) override {
        if (Fl_Group::handle(event) && event != FL_ENTER && event != FL_MOVE)
            return 1;
        return HandleControlEvent(*this, event);
    }
};

TMouseButton MouseButton() {
    switch (Fl::event_button()) {
    case FL_RIGHT_MOUSE:
        return TMouseButton::mbRight;
    case FL_MIDDLE_MOUSE:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

// The popup menu that a right click on a control opens: its own, else its parents'.
TPopupMenu* PopupMenuFor(TControl* control) {
    for (; control; control = control->Parent())
        if (control->PopupMenu)
            return control->PopupMenu;
    return nullptr;
}

// Painting through the painter and mouse events through the control's event methods.
void PaintControl(Fl_Widget& widget) {
    auto* control = static_cast<TControl*>(widget.user_data());
    TPainter painter(widget.x(), widget.y());
    control->Paint(painter);
}

int HandleControlEvent(Fl_Widget& widget, int event) {
    auto* control = static_cast<TControl*>(widget.user_data());
    const int x = Fl::event_x() - widget.x(), y = Fl::event_y() - widget.y();
    int handled = 0;
    Application->Guard([&] {
        switch (event) {
        case FL_ENTER:
            control->MouseEnter();
            handled = 1;
            break;
        case FL_LEAVE:
            control->MouseLeave();
            handled = 1;
            break;
        case FL_MOVE:
            control->MouseMove(x, y, false);
            handled = 1;
            break;
        case FL_PUSH:
            if (!control->TakesMouse() && MouseButton() != TMouseButton::mbRight)
                break;
            if (MouseButton() == TMouseButton::mbRight) {
                if (TPopupMenu* menu = PopupMenuFor(control)) {
                    menu->Popup(Fl::event_x_root(), Fl::event_y_root());
                    handled = 1;
                    break;
                }
                handled = control->TakesMouse();
                break;
            }
            control->MouseDown(MouseButton(), x, y);
            handled = 1;
            break;
        case FL_DRAG:
            control->MouseMove(x, y, true);
            handled = 1;
            break;
        case FL_RELEASE:
            control->MouseUp(MouseButton(), x, y);
            handled = 1;
            break;
        default:
            break;
        }
    });
    return handled;
}

} // namespace

TControl* ControlOfWidget(Fl_Widget* widget) {
    return dynamic_cast<TControlWidgetMark*>(widget) ? static_cast<TControl*>(widget->user_data()) : nullptr;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    if (parent_)
        parent_->RemoveControl(this);
    delete widget_;
}

void TControl::CreateWidget() {
    AdoptWidget(new ControlWidget(this));
}

void TControl::AdoptWidget(Fl_Widget* widget) {
    widget_ = widget;
    widget_->user_data(this);
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // The parent repaints what a moved or shrunk control no longer covers.
    if (parent_ && (left != left_ || top != top_ || width < width_ || height < height_))
        parent_->Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    UpdateWidgetBounds();
}

void TControl::UpdateWidgetBounds() {
    if (widget_ && parent_) {
        widget_->resize(WindowX(), WindowY(), width_, height_);
        Invalidate();
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent_ == parent)
        return;
    if (parent_)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        if (ParentFont)
            Font = parent_->Font;
        if (ParentColor)
            Color = parent_->Color;
    }
    UpdateWidgetBounds();
    ParentChanged();
}

int TControl::WindowX() const {
    return parent_ ? parent_->ClientOriginX() + left_ : 0;
}
int TControl::WindowY() const {
    return parent_ ? parent_->ClientOriginY() + top_ : 0;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (widget_)
        enabled ? widget_->activate() : widget_->deactivate();
    EnabledChanged();
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (widget_)
        visible ? widget_->show() : widget_->hide();
}

bool TControl::EffectiveShowHint() const {
    if (ParentShowHint && parent_)
        return parent_->EffectiveShowHint();
    return ShowHint;
}

void TControl::Invalidate() {
    if (widget_)
        widget_->redraw();
}

void TControl::Click() {
    Application->DispatchEvent(OnClick, this);
}

void TControl::SetProperty(const std::string& name, const TValue& value) {
    if (name == "Left")
        SetBounds(value.AsInteger(), top_, width_, height_);
    else if (name == "Top")
        SetBounds(left_, value.AsInteger(), width_, height_);
    else if (name == "Width")
        SetBounds(left_, top_, value.AsInteger(), height_);
    else if (name == "Height")
        SetBounds(left_, top_, width_, value.AsInteger());
    else if (name == "Enabled")
        SetEnabled(value.AsBoolean());
    else if (name == "Visible")
        SetVisible(value.AsBoolean());
    else if (name == "Hint") {
        Hint = value.AsString();
        if (widget_)
            widget_->copy_tooltip(Hint.c_str());
    } else if (name == "ShowHint") {
        ShowHint = value.AsBoolean();
        ParentShowHint = false;
    } else if (name == "ParentShowHint")
        ParentShowHint = value.AsBoolean();
    else if (name == "Color") {
        Color = ColorFromValue(value);
        ParentColor = false;
    } else if (name == "ParentColor")
        ParentColor = value.AsBoolean();
    else if (name == "ParentFont")
        ParentFont = value.AsBoolean();
    else if (name == "Caption")
        Caption = value.AsString();
    else if (name.rfind("Font.", 0) == 0 && Font.SetProperty(name.substr(5), value))
        ParentFont = false;
    else
        TComponent::SetProperty(name, value);
}

bool TControl::SetEvent(const std::string& name, TNotifyEvent handler) {
    return BindEvent(name, "OnClick", OnClick, handler) || TComponent::SetEvent(name, std::move(handler));
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Children owned by the form are destroyed by it; here they only lose their parent.
    for (TControl* c : controls_) {
        if (c->widget_ && Group())
            Group()->remove(c->widget_);
        c->parent_ = nullptr;
    }
}

void TWinControl::CreateGroup() {
    AdoptGroup(new WinControlGroup(this));
}

void TWinControl::AdoptGroup(Fl_Group* group) {
    AdoptWidget(group);
}

Fl_Group* TWinControl::Group() const {
    return Widget() ? Widget()->as_group() : nullptr;
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    if (control->widget_ && Group())
        Group()->add(control->widget_);
}

void TWinControl::RemoveControl(TControl* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (control->widget_ && Group())
        Group()->remove(control->widget_);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    PlaceChildren();
}

void TWinControl::PlaceChildren() {
    for (TControl* c : controls_) {
        c->UpdateWidgetBounds();
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->PlaceChildren();
    }
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && x >= c->Left() && y >= c->Top() && x < c->Left() + c->Width() &&
            y < c->Top() + c->Height())
            return c;
    }
    return nullptr;
}

void TWinControl::CollectTabStops(std::vector<TWinControl*>& out) const {
    std::vector<TWinControl*> children;
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            children.push_back(w);
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    for (TWinControl* w : children) {
        if (w->TabStop)
            out.push_back(w);
        w->CollectTabStops(out);
    }
}

bool TWinControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Enabled() || !c->Visible())
            return false;
    return TabStop;
}

bool TWinControl::Focused() const {
    TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    if (TForm* form = ParentForm())
        form->SetActiveControl(this);
}

void TWinControl::SetProperty(const std::string& name, const TValue& value) {
    if (name == "TabOrder")
        TabOrder = value.AsInteger();
    else if (name == "TabStop")
        TabStop = value.AsBoolean();
    else
        TControl::SetProperty(name, value);
}

void TWinControl::LayoutBeforePaint() {
    for (TControl* c : controls_)
        c->LayoutBeforePaint();
}

bool TWinControl::AdoptChild(TComponent* child) {
    auto* control = dynamic_cast<TControl*>(child);
    if (control)
        control->SetParent(this);
    return control != nullptr;
}
