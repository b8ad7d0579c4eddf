// Hints: a control's Hint shows as the tooltip of its widget only while the control says it is
// visible (TControl::HintVisible), so that, for one, a disabled button can keep its tooltip quiet.
#pragma once

// Wraps FLTK's tooltip entry once; further calls do nothing.
void InstallHintFilter();
