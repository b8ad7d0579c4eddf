// The scale from the class library's pixels (those of the form descriptions, made for screens of
// 96 dots per inch) to the screen's, one for the whole program, chosen at its first use the way
// desktops announce it: VCL_SCALE when set (a number from 1 to 4), else GDK_SCALE (a whole number),
// else the X resources' Xft.dpi divided by 96, rounded to a quarter; always kept between 1 and 4.
// At 1 every pixel is where it was.
//
// Everything the class library keeps (controls' places and sizes, fonts' sizes, text widths) is in
// its own pixels; FLTK's widgets, windows and drawing are in the screen's. The painter, the
// controls' widgets and the windows turn the one into the other here, and mouse positions back.
#pragma once

// The scale; the first call opens the display to read the X resources.
double ScreenScale();
// Chooses the scale from the given settings (null: not set) and the X resources' text; the rule
// above, for a test to check without an environment of its own.
double ChooseScale(const char* own, const char* gdkScale, const char* xResources);

// A length or coordinate in the screen's pixels, rounded to the nearest.
int Scaled(int pixels);
// The screen's pixels in the class library's, rounded down (a mouse position within a pixel).
int Unscaled(int screenPixels);
// A run [from, from + length) in the screen's pixels: its start and its length, taken from the
// scaled edges so that runs that meet stay meeting.
struct TScaledRun {
    int from, length;
};
TScaledRun ScaledRun(int from, int length);
// The thickness of a line one pixel wide: the scale rounded, at least 1.
int LineWidth();
