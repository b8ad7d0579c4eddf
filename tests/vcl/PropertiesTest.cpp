// Properties set on a control go through its setters: a new value repaints the control (and lays a
// label out again), the value it already has changes nothing, and a parent's colour and font reach
// the children that take them from it.
#include <functional>

#include "ControlsForm.h"
#include "vcl/Painter.h"

namespace {

// Compares what a setter asks for, not what ends up on the screen: the damage flags are read
// before the event loop gets a chance to draw and clear them.
class PropertiesTest : public ControlsFormTest {
  protected:
    // Whether `change` makes the label ask to be drawn again, once everything before is drawn.
    bool Repaints(const std::function<void(TLabel&)>& change) {
        // Damage left by an earlier change would be taken for this one's, so it is drawn out
        // first. ASSERT_TRUE cannot be used in a function that returns a value.
        EXPECT_TRUE(DrawnOut());
        change(*form->Readout);
        // A change may mark the label's own widget or the window round it, and either counts as a
        // repaint.
        return form->Readout->Widget()->damage() != 0 || Window()->damage() != 0;
    }
};

// The font is taken by value, so the caller's copy keeps its height.
TFont Resized(TFont font, int height) {
    font.Height = height;
    return font;
}

TEST_F(PropertiesTest, ANewValueRepaintsAndTheSameValueDoesNot) {
    TLabel* label = form->Readout;
    // These are copies of the starting values. The rows share one label and their changes add up,
    // so the rows that set the same value must stay ahead of those that set a new one: after "new
    // caption" the saved caption would itself be new.
    const std::string caption = label->Caption();
    const TColor colour = label->Color();
    const TFont font = label->Font();
    const struct {
        const char* what;
        std::function<void(TLabel&)> change;
        // False for the hint although its value is new, because a hint is not part of what the
        // label paints.
        bool repaints;
    } cases[] = {
        {"same caption", [&](TLabel& l) { l.SetCaption(caption); }, false},
        {"same colour", [&](TLabel& l) { l.SetColor(colour); }, false},
        {"same font", [&](TLabel& l) { l.SetFont(font); }, false},
        {"same alignment", [](TLabel& l) { l.SetAlignment(l.Alignment()); }, false},
        {"a hint", [](TLabel& l) { l.SetHint("a hint"); }, false},
        {"new caption", [](TLabel& l) { l.SetCaption("Trk 12"); }, true},
        {"new colour", [](TLabel& l) { l.SetColor(clYellow); }, true},
        {"new font", [&](TLabel& l) { l.SetFont(Resized(font, -13)); }, true},
        {"transparent", [](TLabel& l) { l.SetTransparent(true); }, true},
        {"new alignment", [](TLabel& l) { l.SetAlignment(TAlignment::taCenter); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Repaints(c.change), c.repaints);
    }
}

// The same rule for the setters of the other controls: the buttons' pictures and flatness, the
// bar's range and position, the panel's bevel.
TEST_F(PropertiesTest, EveryControlRepaintsForANewValueOnly) {
    TSpeedButton* speed = form->SourceA;
    TBitBtn* bit = form->Push;
    TProgressBar* bar = form->Bar;
    TPanel* panel = form->Panel;
    // A null picture stands in when both buttons have the same one. It is still a new value as
    // long as SourceA has a picture.
    const auto otherGlyph = form->SourceB->Glyph() != speed->Glyph() ? form->SourceB->Glyph() : nullptr;
    const struct {
        const char* what;
        TControl* control;
        // Each change reads the current value when its row runs, not when the table is built, so
        // it stays right after earlier rows have altered the same control. The bar's position, for
        // example, becomes 6 if it was 5, and 5 otherwise.
        std::function<void()> change;
        bool repaints;
    } cases[] = {
        {"speed button, same picture", speed, [&] { speed->SetGlyph(speed->Glyph()); }, false},
        {"speed button, new picture", speed, [&] { speed->SetGlyph(otherGlyph); }, true},
        {"speed button, same flatness", speed, [&] { speed->SetFlat(speed->Flat()); }, false},
        {"speed button, flat", speed, [&] { speed->SetFlat(!speed->Flat()); }, true},
        {"bit button, same picture", bit, [&] { bit->SetGlyph(bit->Glyph()); }, false},
        {"bit button, no picture", bit, [&] { bit->SetGlyph(bit->Glyph() ? nullptr : speed->Glyph()); },
         true},
        {"bar, same position", bar, [&] { bar->SetPosition(bar->Position()); }, false},
        {"bar, same maximum", bar, [&] { bar->SetMax(bar->Max()); }, false},
        {"bar, same minimum", bar, [&] { bar->SetMin(bar->Min()); }, false},
        {"bar, new maximum", bar, [&] { bar->SetMax(bar->Max() + 10); }, true},
        {"bar, new position", bar, [&] { bar->SetPosition(bar->Position() == 5 ? 6 : 5); }, true},
        {"panel, same bevel", panel, [&] { panel->SetBevelOuter(panel->BevelOuter()); }, false},
        {"panel, new bevel", panel,
         [&] {
             // Switches between two bevels, so the value set differs from the present one whatever
             // the form gave the panel.
             panel->SetBevelOuter(panel->BevelOuter() == TPanelBevel::bvNone ? TPanelBevel::bvRaised
                                                                             : TPanelBevel::bvNone);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Does the same as Repaints, which handles only the label: draw everything out, change,
        // then read the damage before anything is drawn.
        ASSERT_TRUE(DrawnOut());
        c.change();
        EXPECT_EQ(c.control->Widget()->damage() != 0 || Window()->damage() != 0, c.repaints);
    }
}

TEST_F(PropertiesTest, TheSameCaptionIsNotMeasuredAgain) {
    TLabel* label = form->Readout;
    // A width set by hand stays until the label measures its text again.
    const int measured = label->Width();
    // Seven pixels narrower than the text needs, so a second measuring would show: a label
    // measured at 40 is set to 33 and would jump back to 40.
    label->SetBounds(label->Left(), label->Top(), measured - 7, label->Height());
    // The new bounds may cause damage of their own, but Repaints draws that out before it sets the
    // caption.
    EXPECT_FALSE(Repaints([](TLabel& l) { l.SetCaption(l.Caption()); }));
    EXPECT_EQ(label->Width(), measured - 7);
    label->SetCaption("Hg");
    // The width is read with no drawing in between, so SetCaption itself has to measure. It must
    // equal the text's width exactly, with no margin added.
    EXPECT_EQ(label->Width(), TPainter::TextWidth("Hg", label->Font())) << "a new text is measured";
}

TEST_F(PropertiesTest, NewColourAndFontShowOnTheScreen) {
    TLabel* label = form->Readout;
    // Taken before the font changes, as the label's height follows its text.
    const int height = label->Height();
    label->SetColor(clYellow);
    label->SetFont(Resized(label->Font(), -28));
    ASSERT_TRUE(DrawnOut());
    // The corner pixel shows the label's ground, not a letter.
    EXPECT_EQ(ScreenPixel(label, 0, 0), ColorToRGB(clYellow));
    EXPECT_GT(label->Height(), height) << "the label took the size of the larger text";
}

TEST_F(PropertiesTest, ChildrenFollowTheParentsFontAndColourUntilGivenTheirOwn) {
    TPanel* other = form->Other;
    TLabel* clock = form->Clock; // its font and colour are its own
    const TFont clockFont = clock->Font();
    // Has to come before the parent's colour changes below, since Elsewhere takes Other's colour
    // only while ParentColor is on. The font needs no such step here: Elsewhere already follows
    // it.
    form->Elsewhere->SetParentColor(true);
    EXPECT_EQ(form->Elsewhere->Color(), other->Color()) << "taken when it turns ParentColor on";
    const TFont font = Resized(other->Font(), -15);
    other->SetFont(font);
    other->SetColor(clTeal);
    EXPECT_EQ(form->Elsewhere->Font(), font);
    EXPECT_EQ(form->Elsewhere->Color(), clTeal);
    // Clock is a child of the same panel, so it shows that the parent's change passes by a child
    // with its own settings.
    EXPECT_EQ(clock->Font(), clockFont);
    EXPECT_EQ(clock->Color(), clBlack);
    form->Elsewhere->SetColor(clRed);
    EXPECT_FALSE(form->Elsewhere->ParentColor()) << "a colour of its own ends following";
    // Must differ from the teal set before: setting the same colour again changes nothing and
    // would not show whether Elsewhere still follows.
    other->SetColor(clNavy);
    EXPECT_EQ(form->Elsewhere->Color(), clRed);
}

TEST_F(PropertiesTest, AShownFormTakesANewCaptionAsItsTitle) {
    form->SetCaption("renamed");
    // Compares the text, not the pointers, and reads the title straight after the setter, without
    // running the event loop.
    EXPECT_STREQ(Window()->label(), "renamed");
}

} // namespace
