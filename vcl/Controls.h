// Visual controls: TControl (a rectangle on its parent that paints itself and takes the mouse)
// and TWinControl (a control that holds other controls and can take the keyboard focus).
// FLTK stays behind this header: each control is backed by one FLTK widget that calls the small
// virtual event methods below.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"

class Fl_Widget;
class Fl_Group;
class TWinControl;
class TForm;
class TPainter;
class TPopupMenu;

using TCursor = int;
constexpr TCursor crDefault = 0, crArrow = -1, crHourGlass = -2, crIBeam = -3, crCross = -4, crNo = -5;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Place relative to the parent's client area.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void SetBounds(int left, int top, int width, int height);
    // Whether a point in the control's own coordinates lies on it.
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    TForm* ParentForm() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // Properties are read and set only through these. A setter given the value the control has
    // already does nothing; a new caption, colour or font repaints the control (a label also takes
    // the size of its new text or font).
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // The hint is the tooltip of the control's widget; an empty one leaves the parent's showing.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint); // also turns ParentShowHint off
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool parentShowHint);
    bool EffectiveShowHint() const; // ShowHint, or the parent's when ParentShowHint
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor); // shows from the pointer's next move over the control
    TColor Color() const { return color_; }
    void SetColor(TColor color); // also turns ParentColor off
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor); // on: takes the parent's colour, and follows it
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font); // also turns ParentFont off
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont); // on: takes the parent's font, and follows it
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
    TNotifyEvent OnClick;

    // Repaints the control. Its parent paints its ground under the control's box first, so every
    // sibling sharing part of the box paints there again too, in stacking order: graphic controls
    // (painted on the parent) first, then windowed ones (TWinControl), which lie above them.
    void Invalidate();
    // The control's top-left corner in the coordinates of its form's window.
    int WindowX() const;
    int WindowY() const;
    // The window-system widget behind the control (for the class library's own use).
    Fl_Widget* Widget() const { return widget_; }

    void SetProperty(const std::string& name, const TValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;

    // Event methods, called by the widget behind the control; coordinates are the control's own.
    virtual void Paint(TPainter&) {}
    virtual void MouseDown(TMouseButton, int /*x*/, int /*y*/) {}
    virtual void MouseUp(TMouseButton, int /*x*/, int /*y*/) {}
    virtual void MouseMove(int /*x*/, int /*y*/, bool /*leftDown*/) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Whether a press on the control stays with it (true) or reaches the control beneath.
    virtual bool TakesMouse() const { return true; }
    // Whether the tooltip shows now: by default only for an enabled control with ShowHint.
    virtual bool HintVisible() const { return Enabled() && EffectiveShowHint() && !hint_.empty(); }
    // Runs OnClick through the application's event dispatch.
    virtual void Click();
    // Runs before the form's window paints: the place for layout that has to wait for the window
    // system (text measures), so that reading a form does not load fonts before it shows.
    virtual void LayoutBeforePaint() {}

  protected:
    // Subclasses create their widget with one of these; the control owns it.
    void CreateWidget();
    void AdoptWidget(Fl_Widget* widget);
    virtual void EnabledChanged() {}
    virtual void ParentChanged() {}
    // Run after the property changed; by default they repaint the control.
    virtual void CaptionChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    virtual void FontChanged() { Invalidate(); }
    // The setter of a property that shows: a new value is stored and the control repaints; the
    // same value changes nothing. Whether the value changed.
    template <class T> bool ChangeShown(T& property, T value) {
        if (property == value)
            return false;
        property = std::move(value);
        Invalidate();
        return true;
    }
    void UpdateWidgetBounds();
    friend class TWinControl;

  private:
    // Take a colour or font (the parent's) and leave ParentColor or ParentFont as they are.
    void TakeColor(TColor color);
    void TakeFont(const TFont& font);
    // "Font.Name", "Font.Height", ...: false for a name that is not one of the font's.
    bool SetFontProperty(const std::string& name, const TValue& value);
    void RepaintSiblingsOverlapping();
    Fl_Widget* widget_ = nullptr;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool enabled_ = true, visible_ = true;
    std::string caption_, hint_;
    bool showHint_ = false, parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
    TFont font_;
    bool parentColor_ = false, parentFont_ = true;
    TPopupMenu* popupMenu_ = nullptr;
};

class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(index); }
    // The topmost visible child at a point of the client area, or nullptr. With mouseTargetsOnly,
    // only a child the mouse acts on: enabled and taking presses (a press on a disabled control
    // reaches its parent).
    TControl* ControlAtPos(int x, int y, bool mouseTargetsOnly = false) const;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    // This control's tab stops and those of its children, in tab order.
    void CollectTabStops(std::vector<TWinControl*>& out) const;

    // Keyboard: the form sends keys to its focused control.
    virtual bool KeyDown(int /*virtualKey*/) { return false; }
    bool Focused() const;
    void SetFocus();
    virtual bool CanFocus() const;
    virtual void FocusChanged() { Invalidate(); }

    void SetBounds(int left, int top, int width, int height) override;
    void SetProperty(const std::string& name, const TValue& value) override;
    bool AdoptChild(TComponent* child) override;
    Fl_Group* Group() const;

    void LayoutBeforePaint() override;

    // A press on the empty client area of a window control stays with it.
    void MouseDown(TMouseButton, int, int) override {}

    // The client area's origin in the form window's coordinates (children are placed from it).
    virtual int ClientOriginX() const { return WindowX(); }
    virtual int ClientOriginY() const { return WindowY(); }

  protected:
    void CreateGroup();
    void AdoptGroup(Fl_Group* group);
    // Children with ParentColor or ParentFont follow the control's own.
    void ColorChanged() override;
    void FontChanged() override;
    friend class TControl;

  private:
    // Windowed children are kept after the graphic ones, in the list and in the widget's drawing
    // order, so that they paint last and take the mouse first.
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void PlaceChildren();
    std::vector<TControl*> controls_;
    int tabOrder_ = -1;
    bool tabStop_ = false;
};
