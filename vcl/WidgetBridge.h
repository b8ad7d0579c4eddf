// The class library's own link between an FLTK widget and the TControl in its user_data:
// painting through the painter and mouse events through the control's event methods.
#pragma once

class Fl_Widget;

void PaintControl(Fl_Widget& widget);
int HandleControlEvent(Fl_Widget& widget, int event);
