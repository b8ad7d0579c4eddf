/*
 * Ties each control to one FLTK widget and keeps the two in step. FLTK calls the widget's draw and
 * handle, which find the control through user_data and call its Paint and mouse methods. Property
 * setters work the other way: they store the value, then update or redraw the widget if there is
 * one. Parents form a second tree beside ownership, and placement, colours and fonts pass down it.
 * A widget gets its real box only once the control has a parent as well.
 */
#include "Controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Widget.H>
#include <algorithm>

#include "Application.h"
#include "Forms.h"
#include "Painter.h"
#include "Scaling.h"
#include "detail/WidgetBridge.h"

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
        // Fl_Group's constructor makes the group current, and widgets created next would join it
        // by themselves; InsertControl is to decide membership and order.
        end();
        // With no resizable widget FLTK does not stretch the children; PlaceChildren sets their
        // boxes from the controls' own bounds.
        resizable(nullptr);
        user_data(control);
    }
    void draw() override {
        // The control's ground goes first, or it would cover the children.
        PaintControl(*this);
        draw_children();
    }
    int handle(int event) override {
        // Children are offered the event first. Fl_Group answers 1 to enter and move events even
        // when no child is under the pointer, so for those two its answer does not keep the event
        // from this control.
        if (Fl_Group::handle(event) && event != FL_ENTER && event != FL_MOVE)
            return 1;
        return HandleControlEvent(*this, event);
    }
};

// Painting through the painter and mouse events through the control's event methods.
void PaintControl(Fl_Widget& widget) {
    auto* control = static_cast<TControl*>(widget.user_data());
    TPainter painter(widget.x(), widget.y());
    control->Paint(painter);
}

int HandleControlEvent(Fl_Widget& widget, int event) {
    auto* control = static_cast<TControl*>(widget.user_data());
    // FLTK gives the pointer in window pixels. The widget's corner is in the same pixels, so it is
    // subtracted before the result is unscaled to the control's units.
    const int x = Unscaled(Fl::event_x() - widget.x()), y = Unscaled(Fl::event_y() - widget.y());
    // Set only after the control's method returns, so it stays 0 when that method throws.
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
            // Leaving the press unhandled lets FLTK offer it to what lies beneath.
            if (!control->TakesMouse())
                break;
            control->MouseDown(EventMouseButton(), x, y);
            handled = 1;
            break;
        case FL_DRAG:
            control->MouseMove(x, y, true);
            handled = 1;
            break;
        case FL_RELEASE:
            control->MouseUp(EventMouseButton(), x, y);
            handled = 1;
            break;
        default:
            break;
        }
    });
    return handled;
}

// A rectangle in the window's coordinates.
struct Box {
    int x, y, w, h;
    bool Empty() const { return w <= 0 || h <= 0; }
};

Box BoxOf(const Fl_Widget& widget) {
    return {widget.x(), widget.y(), widget.w(), widget.h()};
}

// Boxes that do not meet give a zero or negative size, which Empty reports. For 0,0 sized 10 by 10
// and 6,4 sized 10 by 10 the result is 6,4 sized 4 by 6.
Box Intersection(const Box& a, const Box& b) {
    const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

// A windowed control (a TWinControl) as against a graphic one, painted on its parent.
bool Windowed(const TControl* control) {
    return dynamic_cast<const TWinControl*>(control) != nullptr;
}

} // namespace

TMouseButton EventMouseButton() {
    switch (Fl::event_button()) {
    case FL_RIGHT_MOUSE:
        return TMouseButton::mbRight;
    case FL_MIDDLE_MOUSE:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

// The mark shows that user_data holds a TControl; for other widgets, and for null, the result is
// nullptr.
TControl* ControlOfWidget(Fl_Widget* widget) {
    return dynamic_cast<TControlWidgetMark*>(widget) ? static_cast<TControl*>(widget->user_data()) : nullptr;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // The parent takes the widget out of its group, so this has to come before the widget is
    // deleted.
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
    // A hint set before the widget existed was only stored, so it is applied now.
    if (!hint_.empty())
        widget_->copy_tooltip(hint_.c_str());
}

// Climbs to the topmost control, which may be this one; the result is nullptr when that is not a
// form.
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
    // Without a parent there is no origin to place from; SetParent calls this again when there is
    // one.
    if (widget_ && parent_) {
        const TScaledRun across = ScaledRun(WindowX(), width_), down = ScaledRun(WindowY(), height_);
        widget_->resize(across.from, down.from, across.length, down.length);
        // Comes after the resize because the search for overlapping siblings reads the widget's
        // new box.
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
        // Taken without SetFont and SetColor, which would turn ParentFont and ParentColor off and
        // stop the control following its parent.
        if (parentFont_)
            TakeFont(parent_->font_);
        if (parentColor_)
            TakeColor(parent_->color_);
    }
    UpdateWidgetBounds();
    // Last, so that an override sees the new place, font and colour.
    ParentChanged();
}

// Adds up the offsets to the top of the parent chain, whose own Left does not count. With the
// default client origins, Left 5 on a panel at Left 20 on the topmost control gives 25.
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

// Climbs until a control has ParentShowHint off or no parent, and takes that control's own
// ShowHint.
bool TControl::EffectiveShowHint() const {
    if (parentShowHint_ && parent_)
        return parent_->EffectiveShowHint();
    return showHint_;
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    CaptionChanged();
}

void TControl::SetHint(const std::string& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    if (!widget_)
        return;
    // FLTK's tooltip holds on to the text it shows or is about to show: it lets go before the old
    // text is freed, and takes up the new one for the same widget.
    Fl_Widget* tooltipFor = Fl_Tooltip::current();
    const bool ours = tooltipFor && widget_->contains(tooltipFor);
    if (ours)
        Fl_Tooltip::exit(tooltipFor);
    // Null rather than an empty string, because FLTK looks to the enclosing widgets only when a
    // tooltip is null.
    widget_->copy_tooltip(hint_.empty() ? nullptr : hint_.c_str());
    if (ours)
        Fl_Tooltip::enter(tooltipFor);
}

void TControl::SetShowHint(bool showHint) {
    showHint_ = showHint;
    parentShowHint_ = false;
}

void TControl::SetParentShowHint(bool parentShowHint) {
    parentShowHint_ = parentShowHint;
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
}

void TControl::SetColor(TColor color) {
    // Turned off even when the colour is the same, so a later change of the parent's colour no
    // longer reaches this control.
    parentColor_ = false;
    TakeColor(color);
}

void TControl::SetParentColor(bool parentColor) {
    parentColor_ = parentColor;
    if (parentColor_ && parent_)
        TakeColor(parent_->color_);
}

// Used by the setters and by a parent passing its colour down. Stopping at an equal colour also
// stops the descent into that control's children.
void TControl::TakeColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    ColorChanged();
}

void TControl::SetFont(const TFont& font) {
    parentFont_ = false;
    TakeFont(font);
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    if (parentFont_ && parent_)
        TakeFont(parent_->font_);
}

void TControl::TakeFont(const TFont& font) {
    if (font == font_)
        return;
    font_ = font;
    FontChanged();
}

bool TControl::SetFontProperty(const std::string& name, const TValue& value) {
    if (name.rfind("Font.", 0) != 0)
        return false;
    // Works on a copy, so a name the font does not know leaves the control and its ParentFont
    // unchanged. The five characters cut off are the prefix: "Font.Height" is passed on as
    // "Height".
    TFont font = font_;
    if (!font.SetProperty(name.substr(5), value))
        return false;
    SetFont(font);
    return true;
}

void TControl::Invalidate() {
    if (!widget_)
        return;
    widget_->redraw();
    RepaintSiblingsOverlapping();
}

// Each sibling is drawn whole but FLTK clips the drawing to the damaged boxes of the window, so
// only the part it shares with this control changes on the screen.
void TControl::RepaintSiblingsOverlapping() {
    if (!parent_)
        return;
    const Box box = BoxOf(*widget_);
    for (TControl* sibling : parent_->controls_) {
        // A sibling without a widget has no box, and a hidden one shows nothing to restore.
        if (sibling == this || !sibling->widget_ || !sibling->visible_)
            continue;
        const Box shared = Intersection(box, BoxOf(*sibling->widget_));
        if (!shared.Empty())
            sibling->widget_->damage(FL_DAMAGE_ALL, shared.x, shared.y, shared.w, shared.h);
    }
}

void TControl::Click() {
    Application->DispatchEvent(OnClick, this);
}

void TControl::SetProperty(const std::string& name, const TValue& value) {
    using C = TControl;
    // Bounds arrive one number at a time; each entry passes the other three as they stand through
    // the virtual SetBounds, so overrides run at every step.
    static constexpr TPublishedProperty<C> published[] = {
        {"Left", [](C& c, const TValue& v) { c.SetBounds(v.AsInteger(), c.top_, c.width_, c.height_); }},
        {"Top", [](C& c, const TValue& v) { c.SetBounds(c.left_, v.AsInteger(), c.width_, c.height_); }},
        {"Width", [](C& c, const TValue& v) { c.SetBounds(c.left_, c.top_, v.AsInteger(), c.height_); }},
        {"Height", [](C& c, const TValue& v) { c.SetBounds(c.left_, c.top_, c.width_, v.AsInteger()); }},
        {"Enabled", [](C& c, const TValue& v) { c.SetEnabled(v.AsBoolean()); }},
        {"Visible", [](C& c, const TValue& v) { c.SetVisible(v.AsBoolean()); }},
        {"Hint", [](C& c, const TValue& v) { c.SetHint(v.AsString()); }},
        {"ShowHint", [](C& c, const TValue& v) { c.SetShowHint(v.AsBoolean()); }},
        {"ParentShowHint", [](C& c, const TValue& v) { c.SetParentShowHint(v.AsBoolean()); }},
        {"Color", [](C& c, const TValue& v) { c.SetColor(ColorFromValue(v)); }},
        {"ParentColor", [](C& c, const TValue& v) { c.SetParentColor(v.AsBoolean()); }},
        {"ParentFont", [](C& c, const TValue& v) { c.SetParentFont(v.AsBoolean()); }},
        {"Caption", [](C& c, const TValue& v) { c.SetCaption(v.AsString()); }},
    };
    // The table is tried first, then the font names, and last the base class, which throws.
    if (!SetPublishedProperty(*this, published, name, value) && !SetFontProperty(name, value))
        TComponent::SetProperty(name, value);
}

bool TControl::SetEvent(const std::string& name, TNotifyEvent handler) {
    // BindEvent moves the handler only when the name matches, so it is still intact for the base
    // class.
    return BindEvent(name, "OnClick", OnClick, handler) || TComponent::SetEvent(name, std::move(handler));
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Children owned by the form are destroyed by it; here they only lose their parent.
    for (TControl* c : controls_) {
        // Deleting an Fl_Group deletes the widgets still inside it. Each child control owns and
        // deletes its own widget, so they are taken out before the base destructor deletes the
        // group.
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
    // A graphic control goes before the first windowed one, a windowed one at the end.
    auto place =
        Windowed(control) ? controls_.end() : std::find_if(controls_.begin(), controls_.end(), Windowed);
    // Read before the insertion, which invalidates the iterator. It is the control the new one
    // must lie beneath, or nullptr when the new one goes on top.
    TControl* next = place == controls_.end() ? nullptr : *place;
    controls_.insert(place, control);
    if (!control->widget_ || !Group())
        return;
    // Gives the widget the same place in the group as the control has in the list: adding a
    // graphic control to one graphic and one windowed control puts it between them.
    if (next && next->widget_)
        Group()->insert(*control->widget_, next->widget_);
    else
        Group()->add(control->widget_);
}

void TWinControl::RemoveControl(TControl* control) {
    // The control's parent_ is left alone here: SetParent overwrites it straight after, and
    // otherwise the control is being destroyed.
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (control->widget_ && Group())
        Group()->remove(control->widget_);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    // Widget boxes are in window coordinates, so moving this control moves the box of everything
    // below it.
    PlaceChildren();
}

void TWinControl::PlaceChildren() {
    for (TControl* c : controls_) {
        c->UpdateWidgetBounds();
        // UpdateWidgetBounds places one control only, so deeper levels need this recursion.
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->PlaceChildren();
    }
}

TControl* TWinControl::ControlAtPos(int x, int y, bool mouseTargetsOnly) const {
    // Backwards, because the last control in the list is painted on top. One that is skipped lets
    // a control beneath it be found.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || !c->Contains(x - c->Left(), y - c->Top()))
            continue;
        if (!mouseTargetsOnly || (c->Enabled() && c->TakesMouse()))
            return c;
    }
    return nullptr;
}

void TWinControl::CollectTabStops(std::vector<TWinControl*>& out) const {
    std::vector<TWinControl*> children;
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            children.push_back(w);
    // Stable, so equal tab orders, such as the default -1, keep their order in the list. Children
    // with orders 1, -1, -1 are visited second, third, first.
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
    for (TWinControl* w : children) {
        // A control comes before the stops inside it, and its children are collected even when it
        // is no stop itself.
        if (w->tabStop_)
            out.push_back(w);
        w->CollectTabStops(out);
    }
}

bool TWinControl::CanFocus() const {
    // Starts at the control itself and climbs, so one disabled or hidden ancestor is enough to
    // refuse the focus.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Enabled() || !c->Visible())
            return false;
    return tabStop_;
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
    using C = TWinControl;
    static constexpr TPublishedProperty<C> published[] = {
        {"TabOrder", [](C& c, const TValue& v) { c.SetTabOrder(v.AsInteger()); }},
        {"TabStop", [](C& c, const TValue& v) { c.SetTabStop(v.AsBoolean()); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TControl::SetProperty(name, value);
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    // TakeColor runs the child's own ColorChanged, so the colour goes on down through children
    // that follow their parent and stops at those that do not.
    for (TControl* c : controls_)
        if (c->parentColor_)
            c->TakeColor(Color());
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : controls_)
        if (c->parentFont_)
            c->TakeFont(Font());
}

void TWinControl::LayoutBeforePaint() {
    // A child that holds controls runs this same loop, so the call reaches the whole tree below.
    for (TControl* c : controls_)
        c->LayoutBeforePaint();
}

bool TWinControl::AdoptChild(TComponent* child) {
    // A component that is not a visual control, or a null one, gives nullptr here and is refused
    // with nothing changed.
    auto* control = dynamic_cast<TControl*>(child);
    if (control)
        control->SetParent(this);
    return control != nullptr;
}
