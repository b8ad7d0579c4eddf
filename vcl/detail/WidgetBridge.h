// The class library's own link between an FLTK widget and the TControl in its user_data.
#pragma once

class Fl_Widget;
class Fl_Window;
class TControl;
enum class TMouseButton;

// The FLTK widgets behind controls derive from this marker as well, so that a widget can be told
// to belong to a control.
struct TControlWidgetMark {
    virtual ~TControlWidgetMark() = default;
};

// The control behind a widget, or nullptr for a widget of FLTK's own (tooltips, dialogs).
TControl* ControlOfWidget(Fl_Widget* widget);

// The mouse button of the event FLTK is dispatching.
TMouseButton EventMouseButton();

// The window of the application's main form while it is shown, else nullptr.
Fl_Window* MainFormWindow();
