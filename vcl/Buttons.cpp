/*
 * Draws the picture buttons and turns mouse and key input into clicks. Mouse events go to press_,
 * which decides whether a release counts as a click and calls Invalidate when its state changes;
 * Paint reads that state back. A speed button adds a lasting down state, exclusive among the
 * siblings of its group and changed through SetDown before the click is raised. A bitmap button
 * takes the focus instead and can also be clicked by key. Properties go through a table of setters
 * first, then to the base class.
 */
#include "Buttons.h"

#include "Glyph.h"
#include "Painter.h"
#include "Windows.h"

namespace {

// Where a picture goes to be centred in a button, one pixel further down and right when pressed.
int CentredGlyphAt(int space, int size, bool down) {
    // An odd leftover pixel goes before the picture: a 16 wide picture in 25 starts at 5, leaving
    // 4 after it, and at 6 when down.
    return (space - size + 1) / 2 + (down ? 1 : 0);
}

void PaintCentredGlyph(TPainter& painter, const TGlyph& glyph, int w, int h, bool down, bool enabled) {
    painter.Glyph(glyph, CentredGlyphAt(w, glyph.Width(), down), CentredGlyphAt(h, glyph.Height(), down),
                  enabled);
}

// The picture a form description names by its resource; a missing one is a fault of the description.
std::shared_ptr<const TGlyph> GlyphFromValue(const TValue& value) {
    try {
        return TGlyph::FromResource(value.AsString());
    } catch (const EResNotFound& e) {
        throw EReadError(e.what());
    }
}

} // namespace

// TSpeedButton ---------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner) {
    CreateWidget();
}

void TSpeedButton::SetDown(bool down) {
    if (groupIndex_ == 0)
        down = false;
    // While AllowAllUp is off, a down button refuses to go up here; only ReleaseGroup or a move to
    // group 0 raises it.
    if (down == down_ || (down_ && !allowAllUp_))
        return;
    down_ = down;
    if (down_)
        ReleaseGroup();
    Invalidate();
}

void TSpeedButton::ReleaseGroup() {
    if (!Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
            // Written directly, since SetDown(false) would be refused while the other button's
            // AllowAllUp is off.
            other->down_ = false;
            other->Invalidate();
        }
    }
}

void TSpeedButton::SetGroupIndex(int groupIndex) {
    if (groupIndex == groupIndex_)
        return;
    groupIndex_ = groupIndex;
    if (groupIndex_ == 0 && down_) {
        down_ = false;
        Invalidate();
    }
}

void TSpeedButton::SetFlat(bool flat) {
    ChangeShown(flat_, flat);
}

void TSpeedButton::SetGlyph(std::shared_ptr<const TGlyph> glyph) {
    ChangeShown(glyph_, std::move(glyph));
}

void TSpeedButton::Paint(TPainter& painter) {
    const int w = Width(), h = Height();
    const bool down = ShowsDown();
    if (!flat_)
        painter.ButtonFrame(0, 0, w, h, down);
    else {
        painter.FillRect(0, 0, w, h, Color());
        // Hovering raises an edge only on an enabled button, but one left down keeps its lowered
        // edge even when disabled.
        if (down || (press_.Hovered() && Enabled()))
            painter.Bevel(0, 0, w, h, down ? TBevelStyle::Lowered : TBevelStyle::Raised, 1);
    }
    if (glyph_)
        PaintCentredGlyph(painter, *glyph_, w, h, down, Enabled());
}

void TSpeedButton::MouseDown(TMouseButton button, int, int) {
    press_.MouseDown(button, Enabled());
}

void TSpeedButton::MouseMove(int x, int y, bool) {
    press_.MouseMove(Contains(x, y));
}

void TSpeedButton::MouseUp(TMouseButton button, int x, int y) {
    if (!press_.MouseUp(button, Contains(x, y)))
        return;
    // The state changes before Click, so a handler that reads Down sees the new value.
    if (groupIndex_ != 0)
        SetDown(!down_); // refused for the down button of a group that cannot be all up
    Click();
}

void TSpeedButton::SetProperty(const std::string& name, const TValue& value) {
    using B = TSpeedButton;
    // SetDown drops a true while the group is 0, so GroupIndex has to be applied before Down.
    static constexpr TPublishedProperty<B> published[] = {
        {"Glyph", [](B& b, const TValue& v) { b.SetGlyph(GlyphFromValue(v)); }},
        {"GroupIndex", [](B& b, const TValue& v) { b.SetGroupIndex(v.AsInteger()); }},
        {"Down", [](B& b, const TValue& v) { b.SetDown(v.AsBoolean()); }},
        {"AllowAllUp", [](B& b, const TValue& v) { b.SetAllowAllUp(v.AsBoolean()); }},
        {"Flat", [](B& b, const TValue& v) { b.SetFlat(v.AsBoolean()); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TControl::SetProperty(name, value);
}

// TBitBtn --------------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    CreateWidget();
}

void TBitBtn::SetGlyph(std::shared_ptr<const TGlyph> glyph) {
    ChangeShown(glyph_, std::move(glyph));
}

void TBitBtn::Paint(TPainter& painter) {
    const int w = Width(), h = Height();
    const bool focused = Focused() && Enabled(), down = press_.ShowsDown();
    // The focused button is the one Enter presses: a black line rings it.
    const int ring = focused ? 1 : 0;
    if (focused)
        painter.Frame(0, 0, w, h, clBlack);
    // With the focus, a 75 by 25 button draws this frame at 1, 1 sized 73 by 23, inside the black
    // line.
    painter.ButtonFrame(ring, ring, w - 2 * ring, h - 2 * ring, down);
    PaintFace(painter, down);
    if (focused)
        painter.FocusRect(4, 4, w - 8, h - 8);
}

// The picture and the caption side by side, centred together.
void TBitBtn::PaintFace(TPainter& painter, bool down) {
    const int w = Width(), h = Height(), shift = down ? 1 : 0;
    if (Caption().empty()) {
        if (glyph_)
            PaintCentredGlyph(painter, *glyph_, w, h, down, Enabled());
        return;
    }
    // The 4 is the gap between picture and caption. With w 75, a 16 wide picture and 30 wide text,
    // the total is 50, so the picture starts at 13 and the text at 33.
    const int glyphWidth = glyph_ ? glyph_->Width() + 4 : 0;
    const int x = CentredGlyphAt(w, glyphWidth + TPainter::TextWidth(Caption(), Font()), down);
    if (glyph_)
        painter.Glyph(*glyph_, x, CentredGlyphAt(h, glyph_->Height(), down), Enabled());
    // CentredGlyphAt already adds the pressed pixel to x; the text's y needs it added here.
    const int textY = (h - TPainter::TextHeight(Font())) / 2 + shift;
    painter.Text(x + glyphWidth, textY, Caption(), Font(), Enabled() ? Font().Color : clGrayText);
}

void TBitBtn::MouseDown(TMouseButton button, int, int) {
    if (press_.MouseDown(button, Enabled()) && CanFocus())
        SetFocus();
}

void TBitBtn::MouseMove(int x, int y, bool) {
    press_.MouseMove(Contains(x, y));
}

void TBitBtn::MouseUp(TMouseButton button, int x, int y) {
    if (press_.MouseUp(button, Contains(x, y)))
        Click();
}

bool TBitBtn::KeyDown(int virtualKey) {
    // A key clicks at once without going through press_, so the button is not drawn pressed.
    if ((virtualKey != VK_SPACE && virtualKey != VK_RETURN) || !Enabled())
        return false;
    Click();
    return true;
}

void TBitBtn::SetProperty(const std::string& name, const TValue& value) {
    static constexpr TPublishedProperty<TBitBtn> published[] = {
        {"Glyph", [](TBitBtn& b, const TValue& v) { b.SetGlyph(GlyphFromValue(v)); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TWinControl::SetProperty(name, value);
}
