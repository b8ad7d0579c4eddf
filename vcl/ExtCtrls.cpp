/*
 * Draws a filled panel with up to two bevels and a centred caption, and a decorative edge in one
 * of several shapes. Setters pass the field and its new value to ChangeShown, and Paint reads the
 * fields afresh each time. SetProperty looks a name up in a static table of names and setters, and
 * hands a name the table lacks to the base class.
 */
#include "ExtCtrls.h"

namespace {

TPanelBevel PanelBevelFromValue(const TValue& value) {
    // The names stand in the order of TPanelBevel's constants; a constant added there needs its
    // name at the same place here.
    return EnumFromValue<TPanelBevel>(value, {"bvNone", "bvLowered", "bvRaised"});
}

TBevelStyle BevelStyleOf(TPanelBevel bevel) {
    // bvNone would come out as Raised, so TPanel::Paint rules it out before each call.
    return bevel == TPanelBevel::bvLowered ? TBevelStyle::Lowered : TBevelStyle::Raised;
}

TBevelShape ShapeFromValue(const TValue& value) {
    return EnumFromValue<TBevelShape>(
        value, {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
}

TBevelStyle StyleFromValue(const TValue& value) {
    return EnumFromValue<TBevelStyle>(value, {"bsRaised", "bsLowered"});
}

// The colours of an etched edge: the first (upper or left) line and the second.
TColor FirstColor(TBevelStyle style) {
    // A raised edge has its light line first and its dark one second; a lowered edge swaps the
    // two.
    return style == TBevelStyle::Raised ? clBtnHighlight : clBtnShadow;
}
TColor SecondColor(TBevelStyle style) {
    return style == TBevelStyle::Raised ? clBtnShadow : clBtnHighlight;
}

// Two outlines one pixel apart.
void EtchedFrame(TPainter& painter, int w, int h, TBevelStyle style) {
    // Both outlines are one pixel smaller than the control, which leaves room for the offset. This
    // one is drawn first, so the other covers it where they cross.
    painter.Frame(1, 1, w - 1, h - 1, SecondColor(style));
    painter.Frame(0, 0, w - 1, h - 1, FirstColor(style));
}

// Two lines side by side from (x, y), `w` pixels across or `h` pixels down.
void EtchedLine(TPainter& painter, int x, int y, int w, int h, TBevelStyle style) {
    // A nonzero w makes the line horizontal, and h is then ignored. With y = 48 and w = 100, the
    // first line runs from (0, 48) to (99, 48) and the second lies on row 49.
    const int dx = w ? 0 : 1, dy = w ? 1 : 0;
    const int x2 = w ? x + w - 1 : x, y2 = w ? y : y + h - 1;
    painter.Line(x, y, x2, y2, FirstColor(style));
    painter.Line(x + dx, y + dy, x2 + dx, y2 + dy, SecondColor(style));
}

} // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
    CreateGroup();
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
    ChangeShown(bevelOuter_, bevel);
}
void TPanel::SetBevelInner(TPanelBevel bevel) {
    ChangeShown(bevelInner_, bevel);
}
void TPanel::SetBevelWidth(int width) {
    ChangeShown(bevelWidth_, width);
}
void TPanel::SetBorderWidth(int width) {
    ChangeShown(borderWidth_, width);
}

void TPanel::Paint(TPainter& painter) {
    const int w = Width(), h = Height();
    painter.FillRect(0, 0, w, h, Color());
    int inset = 0;
    if (bevelOuter_ != TPanelBevel::bvNone) {
        painter.Bevel(0, 0, w, h, BevelStyleOf(bevelOuter_), bevelWidth_);
        inset += bevelWidth_;
    }
    // The inner bevel starts inside the outer one and the border: with bevels 2 wide and a border
    // of 3 the inset is 5, and a panel 100 wide gets an inner bevel 90 across.
    inset += borderWidth_;
    if (bevelInner_ != TPanelBevel::bvNone)
        painter.Bevel(inset, inset, w - 2 * inset, h - 2 * inset, BevelStyleOf(bevelInner_), bevelWidth_);
    // The caption is centred on the whole panel, whatever the inset. A text wider than the panel
    // gets a negative x and runs over both sides alike.
    if (!Caption().empty())
        painter.Text((w - TPainter::TextWidth(Caption(), Font())) / 2, (h - TPainter::TextHeight(Font())) / 2,
                     Caption(), Font(), Font().Color);
}

void TPanel::SetProperty(const std::string& name, const TValue& value) {
    using P = TPanel;
    static constexpr TPublishedProperty<P> published[] = {
        {"BevelOuter", [](P& p, const TValue& v) { p.SetBevelOuter(PanelBevelFromValue(v)); }},
        {"BevelInner", [](P& p, const TValue& v) { p.SetBevelInner(PanelBevelFromValue(v)); }},
        {"BevelWidth", [](P& p, const TValue& v) { p.SetBevelWidth(v.AsInteger()); }},
        {"BorderWidth", [](P& p, const TValue& v) { p.SetBorderWidth(v.AsInteger()); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TWinControl::SetProperty(name, value);
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner) {
    CreateWidget();
}

void TBevel::SetShape(TBevelShape shape) {
    ChangeShown(shape_, shape);
}
void TBevel::SetStyle(TBevelStyle style) {
    ChangeShown(style_, style);
}

void TBevel::Paint(TPainter& painter) {
    const int w = Width(), h = Height();
    switch (shape_) {
    case TBevelShape::bsBox:
        painter.Bevel(0, 0, w, h, style_, 1);
        break;
    case TBevelShape::bsFrame:
        EtchedFrame(painter, w, h, style_);
        break;
    case TBevelShape::bsTopLine:
    case TBevelShape::bsBottomLine:
        // Taking 2 from the height leaves exactly the two rows the pair of lines needs. The zero
        // for h selects the horizontal form.
        EtchedLine(painter, 0, shape_ == TBevelShape::bsTopLine ? 0 : h - 2, w, 0, style_);
        break;
    case TBevelShape::bsLeftLine:
    case TBevelShape::bsRightLine:
        EtchedLine(painter, shape_ == TBevelShape::bsLeftLine ? 0 : w - 2, 0, 0, h, style_);
        break;
    case TBevelShape::bsSpacer:
        // A spacer takes up its place and draws nothing.
        break;
    }
}

void TBevel::SetProperty(const std::string& name, const TValue& value) {
    static constexpr TPublishedProperty<TBevel> published[] = {
        {"Shape", [](TBevel& b, const TValue& v) { b.SetShape(ShapeFromValue(v)); }},
        {"Style", [](TBevel& b, const TValue& v) { b.SetStyle(StyleFromValue(v)); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TControl::SetProperty(name, value);
}
