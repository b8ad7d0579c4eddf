// The class library's own link between an FLTK widget and the TControl in its user_data.
#pragma once

class Fl_Widget;
class TControl;

// The FLTK widgets behind controls derive from this marker as well, so that a widget can be told
// to belong to a control.
struct TControlWidgetMark {
    virtual ~TControlWidgetMark() = default;
};

// The control behind a widget, or nullptr for a widget of FLTK's own (tooltips, dialogs).
TControl* ControlOfWidget(Fl_Widget* widget);
