#include "Hints.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Tooltip.H>

#include "Controls.h"
#include "detail/WidgetBridge.h"

namespace {

constexpr float kHintPauseSeconds = 0.5f;

void (*fltkEnter)(Fl_Widget*) = nullptr;

// The widget whose tooltip FLTK would show for `widget`: itself or its nearest parent with one.
Fl_Widget* TooltipOwner(Fl_Widget* widget) {
    while (widget && !widget->tooltip())
        widget = widget->parent();
    return widget;
}

void FilteredEnter(Fl_Widget* widget) {
    Fl_Widget* owner = TooltipOwner(widget);
    const TControl* control = owner ? ControlOfWidget(owner) : nullptr;
    if (control && !control->HintVisible())
        Fl_Tooltip::exit(nullptr);
    else
        fltkEnter(widget);
}

} // namespace

void InstallHints() {
    if (fltkEnter)
        return;
    Fl_Tooltip::delay(kHintPauseSeconds);
    // FLTK installs its own tooltip entry when the first tooltip is set; do that first so that it
    // cannot replace the wrapper later.
    Fl_Group* building = Fl_Group::current();
    Fl_Group::current(nullptr);
    {
        Fl_Box probe(0, 0, 0, 0);
        probe.tooltip(nullptr);
    }
    Fl_Group::current(building);
    fltkEnter = Fl_Tooltip::enter;
    Fl_Tooltip::enter = FilteredEnter;
}
