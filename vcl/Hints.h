// Hints: a control's Hint shows as the tooltip of its widget only while the control says it is
// visible (TControl::HintVisible), so that, for one, a disabled button can keep its tooltip quiet.
#pragma once

// Sets up the tooltips once: a hint shows after the pointer has rested half a second on its
// control, as on the old desktop (FLTK's own pause is a second), and FLTK's tooltip entry is
// wrapped by the filter above. Further calls do nothing.
void InstallHints();
