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

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    TForm* ParentForm() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    std::string Hint;
    bool ShowHint = false;
    bool ParentShowHint = true;
    bool EffectiveShowHint() const; // ShowHint, or the parent's when ParentShowHint
    TCursor Cursor = crDefault;
    TColor Color = clBtnFace;
    TFont Font;
    bool ParentFont = true;
    bool ParentColor = false;
    std::string Caption;
    TPopupMenu* PopupMenu = nullptr;
    TNotifyEvent OnClick;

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
    virtual bool HintVisible() const { return Enabled() && EffectiveShowHint() && !Hint.empty(); }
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
    void UpdateWidgetBounds();
    friend class TWinControl;

  private:
    Fl_Widget* widget_ = nullptr;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool enabled_ = true, visible_ = true;
};

class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(index); }
    // The topmost visible child at a point of the client area, or nullptr.
    TControl* ControlAtPos(int x, int y) const;

    int TabOrder = -1;
    bool TabStop = false;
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
    friend class TControl;

  private:
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void PlaceChildren();
    std::vector<TControl*> controls_;
};
