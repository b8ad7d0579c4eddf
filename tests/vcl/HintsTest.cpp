// Tooltips: FLTK's tooltip shows a control's hint only while the control says it is visible.
#include <FL/Fl_Tooltip.H>

#include "ControlsForm.h"
#include "vcl/Hints.h"

namespace {

class HintsTest : public ControlsFormTest {
  protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        InstallHintFilter();
    }
    void TearDown() override {
        Fl_Tooltip::exit(nullptr); // no tooltip pops up during a later test
        ControlsFormTest::TearDown();
    }
    // Whether FLTK takes up the control's tooltip when the mouse comes to rest on it.
    bool TooltipFor(TControl* control) {
        Fl_Tooltip::enter(control->Widget());
        return Fl_Tooltip::current() == control->Widget();
    }
};

TEST_F(HintsTest, TooltipFollowsTheControlsHintRule) {
    const struct {
        const char* what;
        TControl* control;
        bool shows;
    } cases[] = {
        {"enabled push button", form->Push, true},       {"disabled push button", form->Idle, false},
        {"disabled speed button", form->SourceC, true},  {"hint without ShowHint", form->SourceB, false},
        {"enabled push button again", form->Push, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TooltipFor(c.control), c.shows);
    }
}

TEST_F(HintsTest, EnablingAndDisablingChangesTheNextTooltip) {
    form->Idle->SetEnabled(true);
    EXPECT_TRUE(TooltipFor(form->Idle));
    form->Push->SetEnabled(false);
    EXPECT_FALSE(TooltipFor(form->Push));
}

TEST_F(HintsTest, AHintSetLaterBecomesTheTooltip) {
    TSpeedButton* button = form->Plain; // read without a hint
    ASSERT_FALSE(TooltipFor(button));
    button->SetShowHint(true);
    button->SetHint("Later");
    EXPECT_TRUE(TooltipFor(button));
    EXPECT_STREQ(button->Widget()->tooltip(), "Later");
    button->SetHint("Sooner");
    EXPECT_EQ(Fl_Tooltip::current(), button->Widget()) << "a tooltip up for it stays, with the new text";
    EXPECT_STREQ(button->Widget()->tooltip(), "Sooner");
    button->SetHint("");
    EXPECT_FALSE(TooltipFor(button)) << "an empty hint shows no tooltip";
}

} // namespace
