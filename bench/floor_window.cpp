// floor_window: the least a 640 x 90 FLTK window with a few labels costs to start, for comparison
// with the desk player. One caption-less double-buffered window at the player's place, black, with
// a grey panel, a black display, a large aqua clock and three small labels in FLTK's own fonts.
// Ends when its window is asked to close.
//
//   floor_window                 the desk player's floor, as above
//   floor_window WxH+X+Y         a bare caption-less double-buffered window of that size at that
//                                place, in the button face grey, without labels: the floor of a
//                                window without text (the mini player's is 176x28+305+320)
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <cstdio>

namespace {

int Bare(int x, int y, int w, int h) {
    Fl_Double_Window window(x, y, w, h, "floor");
    window.border(0);
    window.color(fl_rgb_color(192, 192, 192));
    window.end();
    window.show();
    return Fl::run();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        int w = 0, h = 0, x = 0, y = 0;
        if (std::sscanf(argv[1], "%dx%d+%d+%d", &w, &h, &x, &y) != 4 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "usage: floor_window [WIDTHxHEIGHT+X+Y]\n");
            return 2;
        }
        return Bare(x, y, w, h);
    }
    Fl_Double_Window window(116, 203, 640, 90, "floor");
    window.border(0);
    window.color(FL_BLACK);
    Fl_Box panel(FL_UP_BOX, 15, 0, 610, 90, nullptr);
    panel.color(fl_rgb_color(192, 192, 192));
    Fl_Box display(FL_FLAT_BOX, 65, 10, 450, 52, nullptr);
    display.color(FL_BLACK);
    Fl_Box clock(75, 18, 90, 30, "00:00");
    clock.labelsize(27);
    clock.labelcolor(fl_rgb_color(0, 255, 255));
    clock.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    Fl_Box track(169, 18, 40, 14, "Trk 0");
    track.labelsize(11);
    track.labelcolor(fl_rgb_color(0, 255, 255));
    track.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    Fl_Box length(217, 18, 120, 14, "Trk Length: 00:00");
    length.labelsize(11);
    length.labelcolor(fl_rgb_color(0, 255, 255));
    length.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    Fl_Box logo(517, 28, 80, 16, "tonequill");
    logo.labelsize(13);
    logo.labelfont(FL_HELVETICA_BOLD);
    logo.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    window.end();
    window.show();
    return Fl::run();
}
