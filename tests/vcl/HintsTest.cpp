// Tooltips: FLTK's tooltip shows a control's hint only while the control says it is visible, after
// the old desktop's pause.
#include <FL/Fl_Tooltip.H>

#include "ControlsForm.h"
#include "vcl/Hints.h"

namespace {

class HintsTest : public ControlsFormTest {
  protected:
    void SetUp() override {
        ControlsFormTest::SetUp();
        InstallHints();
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

bool TooltipShowing() {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->tooltip_window() && w->visible())
            return true;
    return false;
}

TEST_F(HintsTest, AHintWaitsTheOldDesktopsHalfSecondThenShows) {
    EXPECT_FLOAT_EQ(Fl_Tooltip::delay(), 0.5f) << "FLTK's own pause is a second";
    ASSERT_TRUE(TooltipFor(form->Push));
    EXPECT_TRUE(RunEventLoopUntil(TooltipShowing, 5));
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
