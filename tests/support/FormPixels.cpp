#include "FormPixels.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

// FLTK's screen reader, declared here because its header brings in X11's names, one of which
// (Screen) the class library uses for its own.
unsigned char* fl_read_image(unsigned char* p, int X, int Y, int W, int H, int alpha);

namespace {

Fl_Window* WindowOf(const TForm& form) {
    return form.Widget()->as_window();
}

} // namespace

bool FormDrawn(const TForm& form) {
    return !WindowOf(form)->damage();
}

std::vector<TRGB> ReadFormPixels(const TForm& form, int x, int y, int w, int h) {
    Fl::flush();
    WindowOf(form)->make_current();
    std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
    fl_read_image(rgb.data(), x, y, w, h, 0);
    std::vector<TRGB> pixels;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return pixels;
}

TScreenBox ScreenBoxOf(const TControl& control) {
    const Fl_Widget* widget = control.Widget();
    return {widget->x(), widget->y(), widget->w(), widget->h()};
}
