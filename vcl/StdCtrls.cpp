/*
 * Sizes, places and paints a line of text. A change of caption, font, parent or AutoSize leads to
 * AdjustBounds, which measures the text within the room RoomBeside finds and shifts the left edge
 * to suit the alignment. Until text can be measured it only sets sizePending_, and
 * LayoutBeforePaint tries again later. Paint fits the text to the label's current width, starting
 * where TextLeft says.
 */
#include "StdCtrls.h"

#include <algorithm>
#include <limits>

#include "Painter.h"

namespace {

TAlignment AlignmentFromValue(const TValue& value) {
    return EnumFromValue<TAlignment>(value, {"taLeftJustify", "taRightJustify", "taCenter"});
}

// Whether a control lies in some of the rows from `top`, `height` pixels down. A control not sized
// yet (a label waiting to measure its text) counts by its top row.
bool SharesRows(const TControl& control, int top, int height) {
    // Both ranges leave out their end row: with top 10 and height 16, a control at top 26 shares
    // none.
    return control.Top() < top + height && control.Top() + std::max(control.Height(), 1) > top;
}

} // namespace

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
    SetParentColor(true);
    CreateWidget();
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == autoSize_)
        return;
    autoSize_ = autoSize;
    AdjustBounds();
}

void TLabel::SetTransparent(bool transparent) {
    ChangeShown(transparent_, transparent);
}

void TLabel::SetAlignment(TAlignment alignment) {
    ChangeShown(alignment_, alignment);
}

void TLabel::TextChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::AdjustBounds() {
    // Set anew on each call, so turning AutoSize off also drops a waiting measurement.
    sizePending_ = autoSize_ && !TPainter::CanMeasureText();
    if (!autoSize_ || sizePending_)
        return;
    const int h = TPainter::TextHeight(Font());
    const int w = TPainter::FittedTextWidth(Caption(), Font(), RoomBeside(h));
    if (w == Width() && h == Height())
        return;
    // The left edge moves by the change in width: growing from 50 to 70 at left 100 gives 80 when
    // right-justified, so the right edge stays at 150, and 90 when centred.
    int left = Left();
    if (alignment_ == TAlignment::taRightJustify)
        left += Width() - w;
    else if (alignment_ == TAlignment::taCenter)
        left += (Width() - w) / 2;
    // SetBounds has the parent repaint what the label no longer covers.
    SetBounds(left, Top(), w, h);
}

int TLabel::RoomBeside(int height) const {
    // Returned as it stands, the largest int means no limit.
    int room = std::numeric_limits<int>::max();
    if (!Parent() || alignment_ == TAlignment::taCenter)
        return room;
    const int right = Left() + Width();
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        const TControl* other = Parent()->Controls(i);
        if (other == this || !other->Visible() || !SharesRows(*other, Top(), height))
            continue;
        // A sibling starting at the label's own left edge or before it sets no limit; one at 90
        // beside a label at 10 leaves 80.
        if (alignment_ == TAlignment::taLeftJustify && other->Left() > Left())
            room = std::min(room, other->Left() - Left());
        else if (alignment_ == TAlignment::taRightJustify && other->Left() + other->Width() < right)
            room = std::min(room, right - (other->Left() + other->Width()));
    }
    return room;
}

int TLabel::TextLeft() const {
    // A label 100 wide with 60 of text has 40 to spare: the text starts at 40 when
    // right-justified, at 20 when centred.
    const int spare = Width() - TPainter::FittedTextWidth(Caption(), Font(), Width());
    switch (alignment_) {
    case TAlignment::taRightJustify:
        return spare;
    case TAlignment::taCenter:
        return spare / 2;
    default:
        return 0;
    }
}

void TLabel::Paint(TPainter& painter) {
    if (!transparent_)
        painter.FillRect(0, 0, Width(), Height(), Color());
    const int x = TextLeft(), w = Width();
    if (Enabled()) {
        painter.Text(x, 0, Caption(), Font(), Font().Color, w);
        return;
    }
    // Disabled text is embossed: a highlight copy one pixel down and right, the shadow on top.
    painter.Text(x + 1, 1, Caption(), Font(), clBtnHighlight, w);
    painter.Text(x, 0, Caption(), Font(), clBtnShadow, w);
}

void TLabel::SetProperty(const std::string& name, const TValue& value) {
    static constexpr TPublishedProperty<TLabel> published[] = {
        {"AutoSize", [](TLabel& l, const TValue& v) { l.SetAutoSize(v.AsBoolean()); }},
        {"Transparent", [](TLabel& l, const TValue& v) { l.SetTransparent(v.AsBoolean()); }},
        {"Alignment", [](TLabel& l, const TValue& v) { l.SetAlignment(AlignmentFromValue(v)); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TControl::SetProperty(name, value);
}
