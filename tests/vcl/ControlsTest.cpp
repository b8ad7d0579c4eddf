// The controls' behaviour under the mouse and the keyboard, driven through FLTK's event dispatch:
// speed-button groups, push buttons, the progress bar's range and the label's own size.
#include <map>

#include "ControlsForm.h"
#include "vcl/Painter.h"

namespace {

// Counts clicks per button, keyed by the sender each handler receives. Looking up a button that
// was never clicked gives 0, so the tests can compare counts without checking for an entry first.
class SpeedButtonTest : public ControlsFormTest {
  protected:
    // The base SetUp must run first: it creates the form whose buttons get the handlers here.
    void SetUp() override {
        ControlsFormTest::SetUp();
        for (TSpeedButton* b : {form->SourceA, form->SourceB, form->SourceC, form->Plain, form->Elsewhere})
            b->OnClick = [this](TObject* sender) { ++clicks[sender]; };
    }
    std::map<TObject*, int> clicks;
};

TEST_F(SpeedButtonTest, ClickingAGroupMemberReleasesTheOthersOnTheSameParentOnly) {
    ASSERT_TRUE(form->Elsewhere->Down()) << "set down by its description";
    Click(form->SourceA);
    EXPECT_TRUE(form->SourceA->Down());
    Click(form->SourceB);
    EXPECT_TRUE(form->SourceB->Down());
    EXPECT_FALSE(form->SourceA->Down());
    EXPECT_TRUE(form->Elsewhere->Down()) << "same group number on another panel: another group";
    // The second click on SourceB tells a group button from a plain toggle: the button stays down,
    // yet its count goes from 1 to 2.
    Click(form->SourceB);
    EXPECT_TRUE(form->SourceB->Down()) << "clicking the down one keeps it down";
    EXPECT_EQ(clicks[form->SourceA], 1);
    EXPECT_EQ(clicks[form->SourceB], 2) << "and still runs its handler";
}

TEST_F(SpeedButtonTest, WithAllowAllUpTheDownOneComesUpWhenClicked) {
    // Without this the second click would leave SourceA down, as in the test above. Here the
    // clicks take it down and then up, and both run the handler.
    form->SourceA->SetAllowAllUp(true);
    Click(form->SourceA);
    Click(form->SourceA);
    EXPECT_FALSE(form->SourceA->Down());
    EXPECT_EQ(clicks[form->SourceA], 2);
}

TEST_F(SpeedButtonTest, PressesThatDoNotClick) {
    Click(form->SourceA);
    // Pressed, then released away from the button: no click, no change.
    Mouse(FL_PUSH, form->SourceB, 5, 5);
    // The drag moves the pointer off before the release, in the order a real mouse would report
    // it.
    Mouse(FL_DRAG, form->SourceB, 40, 5);
    Mouse(FL_RELEASE, form->SourceB, 40, 5);
    EXPECT_FALSE(form->SourceB->Down());
    // A disabled button takes no click at all.
    Click(form->SourceC);
    EXPECT_FALSE(form->SourceC->Down());
    // SourceA, clicked at the start, is still down, so neither failed press released the group's
    // current button.
    EXPECT_TRUE(form->SourceA->Down());
    EXPECT_EQ(clicks[form->SourceB] + clicks[form->SourceC], 0);
}

TEST_F(SpeedButtonTest, UngroupedButtonSpringsBackUp) {
    // Push and release are sent apart, instead of through Click, so the count can be read while
    // the button is still held.
    Mouse(FL_PUSH, form->Plain, 5, 5);
    EXPECT_EQ(clicks[form->Plain], 0) << "a click happens on release";
    Mouse(FL_RELEASE, form->Plain, 5, 5);
    EXPECT_FALSE(form->Plain->Down());
    EXPECT_EQ(clicks[form->Plain], 1);
    form->Plain->SetDown(true);
    EXPECT_FALSE(form->Plain->Down()) << "only a grouped button can be down";
}

// Works like the speed button fixture, with a count for each sender, but covers the enabled Push
// and the disabled Idle.
class BitBtnTest : public ControlsFormTest {
  protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        for (TBitBtn* b : {form->Push, form->Idle})
            b->OnClick = [this](TObject* sender) { ++clicks[sender]; };
    }
    std::map<TObject*, int> clicks;
};

TEST_F(BitBtnTest, MouseClickClicksAndTakesTheFocus) {
    // Clears the focus first, so that finding Push active afterwards shows that the click put it
    // there.
    form->SetActiveControl(nullptr);
    Click(form->Push);
    EXPECT_EQ(clicks[form->Push], 1);
    EXPECT_EQ(form->ActiveControl(), form->Push);
    Mouse(FL_PUSH, form->Push, 5, 5);
    Mouse(FL_DRAG, form->Push, 5, 40);
    Mouse(FL_RELEASE, form->Push, 5, 40);
    EXPECT_EQ(clicks[form->Push], 1) << "released away from the button";
}

TEST_F(BitBtnTest, DisabledButtonTakesNoClickNorFocus) {
    // Push is given the focus beforehand, so the last check would notice if clicking Idle moved
    // it.
    form->SetActiveControl(form->Push);
    Click(form->Idle);
    EXPECT_EQ(clicks[form->Idle], 0);
    EXPECT_EQ(form->ActiveControl(), form->Push);
}

TEST_F(BitBtnTest, SpaceAndEnterClickTheFocusedButton) {
    const struct {
        int key;
        int clicks;
    } cases[] = {{' ', 1}, {FL_Enter, 1}, {FL_KP_Enter, 1}, {'a', 0}, {FL_Escape, 0}};
    form->SetActiveControl(form->Push);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each key starts from zero, so a case's count is its own and not a running total.
        clicks.clear();
        Key(c.key);
        EXPECT_EQ(clicks[form->Push], c.clicks);
    }
    form->Push->SetEnabled(false);
    // Calls KeyDown directly, without the event dispatch; false means the key was not taken. The
    // last case, Escape, left the count at 0, so the check below sees only this call.
    EXPECT_FALSE(form->Push->KeyDown(VK_SPACE)) << "a disabled button ignores the keys";
    EXPECT_EQ(clicks[form->Push], 0);
}

// Values are cut to 16 bits before the range is applied. For the 70000 case, 70000 - 65536 = 4464
// becomes the maximum, and position 5000 is then held down to 4464. The bar has no owner and needs
// no form.
TEST(ProgressBar, KeepsSixteenBitValuesAndHoldsThePositionInItsRange) {
    const struct {
        int min, max, position;
        int heldMin, heldMax, heldPosition;
    } cases[] = {
        {0, 100, 50, 0, 100, 50},           {0, 100, 100, 0, 100, 100},
        {0, 100, 150, 0, 100, 100},        // above the range
        {20, 100, 5, 20, 100, 20},         // below the range
        {0, 100, -1, 0, 100, 100},         // -1 is 65535
        {0, 100, 65536 + 30, 0, 100, 30},  // only the low 16 bits count
        {0, 70000, 5000, 0, 4464, 4464},   // 70000 is 4464 in 16 bits
        {65536 + 10, 100, 0, 10, 100, 10}, // so is a minimum
        {0, 65535, 65535, 0, 65535, 65535},
    };
    TProgressBar bar(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // Opens the range fully before each case, so the limits left by the previous one cannot
        // affect the new ones. The position comes last because it is held to whatever range is set
        // by then.
        bar.SetMin(0);
        bar.SetMax(65535);
        bar.SetMin(c.min);
        bar.SetMax(c.max);
        bar.SetPosition(c.position);
        EXPECT_EQ(bar.Min(), c.heldMin);
        EXPECT_EQ(bar.Max(), c.heldMax);
        EXPECT_EQ(bar.Position(), c.heldPosition);
    }
}

// The position itself is changed, not just limited when read: 80 becomes 50 under a maximum of 50,
// stays 50 when the maximum returns to 100, and rises to 60 with the minimum.
TEST(ProgressBar, NarrowingTheRangeMovesThePositionIntoIt) {
    TProgressBar bar(nullptr);
    bar.SetPosition(80);
    bar.SetMax(50);
    EXPECT_EQ(bar.Position(), 50);
    bar.SetMax(100);
    EXPECT_EQ(bar.Position(), 50) << "widening it again leaves the position where it was held";
    bar.SetMin(60);
    EXPECT_EQ(bar.Position(), 60);
}

using LabelTest = ControlsFormTest;

// The expected size is measured with the label's final font, so a size taken when the caption was
// read, before the font was known, would fail here.
TEST_F(LabelTest, ReadLabelHasTheSizeOfItsTextInTheFontSetAfterTheCaption) {
    TLabel* label = form->Readout;
    EXPECT_EQ(label->Width(), TPainter::TextWidth("Hg Trk", label->Font()));
    EXPECT_EQ(label->Height(), TPainter::TextHeight(label->Font()));
    EXPECT_GT(label->Height(), TPainter::TextHeight(TFont{})) << "the 20-pixel font, not the default";
}

// With right alignment the left edge moves instead. If the short text were 30 wide at left 100, a
// 90-wide one would start at 40, an empty one at 130, and the short one at 100 again.
TEST_F(LabelTest, AutoSizeFollowsTheTextAndKeepsTheAlignedEdge) {
    const struct {
        TAlignment alignment;
        bool leftFixed;
    } cases[] = {{TAlignment::taLeftJustify, true}, {TAlignment::taRightJustify, false}};
    TLabel* label = form->Readout;
    // The same label serves both cases, so each sets its alignment and short caption before noting
    // the edges it compares with.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftFixed);
        label->SetAlignment(c.alignment);
        label->SetCaption("Trk 0");
        const int left = label->Left(), right = left + label->Width(), shortWidth = label->Width();
        label->SetCaption("Trk Length: 00:00");
        EXPECT_GT(label->Width(), shortWidth);
        EXPECT_EQ(c.leftFixed ? label->Left() : label->Left() + label->Width(), c.leftFixed ? left : right);
        label->SetCaption("");
        EXPECT_EQ(label->Width(), 0);
        label->SetCaption("Trk 0");
        EXPECT_EQ(label->Width(), shortWidth);
        EXPECT_EQ(label->Left(), left);
    }
}

TEST_F(LabelTest, WithoutAutoSizeTheSizeStays) {
    TLabel* label = form->Readout;
    const int width = label->Width(), height = label->Height();
    // Must come before the new caption, which would otherwise resize the label.
    label->SetAutoSize(false);
    label->SetCaption("a much longer text than before");
    EXPECT_EQ(label->Width(), width);
    EXPECT_EQ(label->Height(), height);
}

} // namespace
