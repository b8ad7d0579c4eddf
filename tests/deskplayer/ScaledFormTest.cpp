// The desk player's form on a screen of twice the density (this program runs with VCL_SCALE=2):
// every control is at twice its place and size, and a picture button's picture is drawn with each
// of its pixels a 2 x 2 square of the same colour. (Clicks and drags at this scale: check_scaled.)
#include <vector>

#include "DeskFixture.h"
#include "EventLoop.h"
#include "FormPixels.h"
#include "vcl/Scaling.h"

namespace {

TEST_F(DeskFormTest, AtTwiceTheDensityEveryControlIsAtTwiceItsPlaceAndSize) {
    ASSERT_EQ(ScreenScale(), 2) << "run with VCL_SCALE=2";
    const int frame = form->FrameWidth();
    const struct {
        const char* name;
        TControl* control;
    } controls[] = {
        {"PlayButton", form->PlayButton},
        {"EndButton", form->EndButton},
        {"WavButton", form->WavButton},
        {"ProgressBar1", form->ProgressBar1},
        {"Time", form->Time},
        {"ExitButton", form->ExitButton},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        const TControl& control = *c.control;
        const TScreenBox box = ScreenBoxOf(control);
        EXPECT_EQ(box, (TScreenBox{2 * control.WindowX(), 2 * control.WindowY(), 2 * control.Width(),
                                   2 * control.Height()}));
    }
    EXPECT_EQ(ScreenBoxOf(*form).w, 2 * (form->ClientWidth() + 2 * frame));
}

TEST_F(DeskFormTest, APictureAtTwiceTheDensityIsEachPixelTwiceAsLargeAndCrisp) {
    form->WavButton->Invalidate();
    ASSERT_TRUE(RunEventLoopUntil([&] { return FormDrawn(*form); }, 10));
    const TScreenBox box = ScreenBoxOf(*form->WavButton);
    const std::vector<TRGB> pixels = ReadFormPixels(*form, box.x, box.y, box.w, box.h);
    int colours = 0;
    for (int y = 0; y < box.h; y += 2)
        for (int x = 0; x < box.w; x += 2) {
            const TRGB first = pixels[std::size_t(y) * box.w + x];
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                ASSERT_EQ(pixels[std::size_t(y + dy) * box.w + x + dx], first)
                    << "a blurred or uneven pixel at " << x + dx << "," << y + dy;
            colours += !(first == pixels[0]);
        }
    EXPECT_GT(colours, 10) << "the picture is drawn";
}

} // namespace
