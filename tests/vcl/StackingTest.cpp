// Windowed controls lie above the graphic controls of their parent: they paint after them, take the
// mouse first, and keep their pixels when an overlapping graphic control repaints.
#include "ControlsForm.h"

namespace {

class StackingTest : public ControlsFormTest {
  protected:
    // The meter's rows under the clock, each compared with the same row right of the clock, where
    // nothing overlaps the meter: the two must look alike (the meter is empty, so its rows are even).
    void ExpectMeterRowsUnderTheClockIntact() {
        TLabel* clock = form->Clock;
        TProgressBar* meter = form->Meter;
        ASSERT_EQ(clock->Left(), meter->Left());
        const int covered = clock->Top() + clock->Height() - meter->Top();
        ASSERT_GT(covered, 0) << "the clock's box reaches into the meter";
        ASSERT_LT(clock->Width() + 2, meter->Width() - 2) << "part of the meter lies right of the clock";
        const int referenceX = clock->Width() + 2;
        for (int y = 0; y < covered; ++y) {
            SCOPED_TRACE("meter row " + std::to_string(y));
            const TRGB reference = ScreenPixel(meter, referenceX, y);
            const std::vector<TRGB> row = ScreenArea(meter, 1, y, clock->Width(), 1);
            for (std::size_t x = 0; x < row.size(); ++x)
                ASSERT_EQ(row[x], reference) << "at x " << x + 1;
        }
        EXPECT_EQ(ScreenPixel(meter, referenceX, 0), ColorToRGB(clBtnShadow)) << "the sunken top edge";
    }
};

TEST_F(StackingTest, WindowedChildrenComeAfterGraphicOnesWhateverTheOrderRead) {
    // Read in the order Elsewhere (graphic), Meter (windowed), Clock (graphic).
    TPanel* other = form->Other;
    ASSERT_EQ(other->ControlCount(), 3);
    EXPECT_EQ(other->Controls(0), form->Elsewhere);
    EXPECT_EQ(other->Controls(1), form->Clock);
    EXPECT_EQ(other->Controls(2), form->Meter);
    const int x = form->Meter->Left() + 2, y = form->Meter->Top() + 1;
    EXPECT_EQ(other->ControlAtPos(x, y), form->Meter) << "the meter is on top where both lie";
}

TEST_F(StackingTest, WindowedControlPaintsAboveAnOverlappingLabel) {
    ExpectMeterRowsUnderTheClockIntact();
}

TEST_F(StackingTest, LabelRepaintingOverAWindowedControlLeavesItIntact) {
    for (const char* caption : {"00:01", "12:34", "59:59", "1:00"}) {
        SCOPED_TRACE(caption);
        form->Clock->SetCaption(caption);
        ASSERT_NE(form->Clock->Widget()->damage(), 0) << "the clock repaints";
        ASSERT_TRUE(DrawnOut());
        ExpectMeterRowsUnderTheClockIntact();
    }
}

} // namespace
