// What the controls put on the screen: bevels and button frames in the scheme's colours, pictures
// with their transparent ground and disabled look, focus marks, progress blocks, and text placed
// from its top.
#include "ControlsForm.h"

namespace {

// The expected values are spelled out as plain numbers instead of being asked of ColorToRGB, so a
// scheme colour that changes makes these tests fail.
const TRGB kWhite{255, 255, 255}, kLight{223, 223, 223}, kFace{192, 192, 192}, kShadow{128, 128, 128},
    kBlack{0, 0, 0}, kOlive{128, 128, 0}, kNavy{0, 0, 128};

// One pixel to check. x and y count from the control's own top-left corner, so (0, 0) is its
// outermost pixel.
struct PixelRow {
    const char* what;
    TControl* control;
    int x, y;
    TRGB colour;
};

class PaintTest : public ControlsFormTest {
  protected:
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the trace names the row that
    // failed, since several rows share a colour.
    void Expect(const std::vector<PixelRow>& rows) {
        for (const PixelRow& row : rows) {
            SCOPED_TRACE(row.what);
            EXPECT_EQ(ScreenPixel(row.control, row.x, row.y), row.colour);
        }
    }
};

TEST_F(PaintTest, PanelsHaveTheirBevels) {
    // Panel's last pixel is (199, 119), so (198, 118) is the inner line of its two-pixel bevel and
    // (2, 2) the first point past it. The corner (199, 0) lies on both the top and the right edge,
    // and its row fixes which of the two wins.
    Expect({
        {"raised: highlight outside", form->Panel, 0, 0, kWhite},
        {"raised: two pixels wide", form->Panel, 1, 1, kWhite},
        {"raised: shadow lower right", form->Panel, 199, 119, kShadow},
        {"raised: shadow two pixels wide", form->Panel, 198, 118, kShadow},
        {"the top-right corner is shadow", form->Panel, 199, 0, kShadow},
        {"face inside the bevel", form->Panel, 2, 2, kFace},
        {"lowered: shadow upper left", form->Other, 0, 0, kShadow},
        {"lowered: highlight lower right", form->Other, 99, 119, kWhite},
    });
}

TEST_F(PaintTest, SpeedButtonsDrawTheirFrameAndPictureUpDownAndDisabled) {
    // The 4 by 4 picture sits at (6, 6) of a 16 by 16 button, at (7, 7) when down.
    Expect({
        {"up: outer highlight", form->SourceA, 0, 0, kWhite},
        {"up: inner light", form->SourceA, 1, 1, kLight},
        {"up: outer dark shadow", form->SourceA, 15, 15, kBlack},
        {"up: inner shadow", form->SourceA, 14, 14, kShadow},
        {"picture: black pixel", form->SourceA, 6, 6, kBlack},
        {"picture: ground shows the face", form->SourceA, 7, 6, kFace},
        {"picture: olive is a colour here", form->SourceA, 7, 7, kOlive},
        {"picture: white pixel", form->SourceA, 8, 6, kWhite},
        {"down: outer dark shadow", form->Elsewhere, 0, 0, kBlack},
        {"down: outer highlight", form->Elsewhere, 15, 15, kWhite},
        {"down: picture moved down and right", form->Elsewhere, 7, 7, kBlack},
        {"disabled: dark pixels in shadow grey", form->SourceC, 6, 6, kShadow},
        {"disabled: highlight under them", form->SourceC, 8, 8, kWhite},
        {"disabled: light pixels gone", form->SourceC, 8, 6, kFace},
    });
}

TEST_F(PaintTest, FocusedPushButtonIsRingedAndMarked) {
    // The rows below hold only while Push has the focus, so the test stops here without it.
    ASSERT_EQ(form->ActiveControl(), form->Push) << "the first tab stop has the focus";
    // The ring takes the outermost pixel and pushes the frame in by one: the highlight is at (1,
    // 1) on Push but at (0, 0) on Idle.
    Expect({
        {"focused: black ring", form->Push, 0, 0, kBlack},
        {"focused: frame inside the ring", form->Push, 1, 1, kWhite},
        {"focused: dotted mark", form->Push, 4, 4, kBlack},
        {"focused: dotted mark has gaps", form->Push, 5, 4, kFace},
        {"unfocused: frame at the edge", form->Idle, 0, 0, kWhite},
        {"unfocused: dark shadow at the edge", form->Idle, 43, 24, kBlack},
        {"unfocused: no mark", form->Idle, 4, 4, kFace},
    });
}

TEST_F(PaintTest, ProgressBarFillsWithBlocksUpToItsPosition) {
    // The inside begins at x 2, so 88 filled pixels end at x 89: the row at 86 is just within the
    // fill, the one at 120 well past it.
    form->Bar->SetPosition(50); // half of the 176 pixels inside: 88
    Expect({
        {"sunken edge", form->Bar, 0, 0, kShadow},
        {"sunken edge lower right", form->Bar, 179, 10, kWhite},
        {"first block", form->Bar, 2, 2, kNavy},
        {"first block's bottom", form->Bar, 2, 8, kNavy},
        {"gap after the first block", form->Bar, 6, 5, kFace},
        {"filled to the middle", form->Bar, 86, 5, kNavy},
        {"empty beyond it", form->Bar, 120, 5, kFace},
    });
}

TEST_F(PaintTest, LabelTextHangsFromTheLabelsTop) {
    TLabel* label = form->Readout; // "Hg Trk", black on white
    const int w = label->Width(), h = label->Height();
    // The area comes row by row, so the pixel (x, y) is at y * w + x.
    const std::vector<TRGB> area = ScreenArea(label, 0, 0, w, h);
    // Both stay -1 when no dark pixel is found. The check that first is at least 0 catches that,
    // as -1 would pass the upper limit.
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (area[std::size_t(y) * w + x].r < 100) {
                // Set once, at the topmost dark row, while last moves on with each later one. Red
                // below 100 counts as text, so pale edge pixels of the letters are left out.
                first = first < 0 ? y : first;
                last = y;
            }
    EXPECT_EQ(area[0], kWhite) << "the label's own colour round the text";
    EXPECT_GE(first, 0);
    // With a height of 16, first must be below 5 and last above 12.
    EXPECT_LT(first, h / 3) << "capitals start near the top";
    EXPECT_GT(last, h * 3 / 4) << "the descender of g reaches near the bottom";
}

} // namespace
