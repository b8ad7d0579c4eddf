#include "ExtCtrls.h"

namespace {

TPanelBevel PanelBevelFromValue(const TValue& value) {
    return EnumFromValue<TPanelBevel>(value, {"bvNone", "bvLowered", "bvRaised"});
}

TBevelStyle BevelStyleOf(TPanelBevel bevel) {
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
    return style == TBevelStyle::Raised ? clBtnHighlight : clBtnShadow;
}
TColor SecondColor(TBevelStyle style) {
    return style == TBevelStyle::Raised ? clBtnShadow : clBtnHighlight;
}

// Two outlines one pixel apart.
void EtchedFrame(TPainter& painter, int w, int h, TBevelStyle style) {
    painter.Frame(1, 1, w - 1, h - 1, SecondColor(style));
    painter.Frame(0, 0, w - 1, h - 1, FirstColor(style));
}

// Two lines side by side from (x, y), `w` pixels across or `h` pixels down.
void EtchedLine(TPainter& painter, int x, int y, int w, int h, TBevelStyle style) {
    const int dx = w ? 0 : 1, dy = w ? 1 : 0;
    const int x2 = w ? x + w - 1 : x, y2 = w ? y : y + h - 1;
    painter.Line(x, y, x2, y2, FirstColor(style));
    painter.Line(x + dx, y + dy, x2 + dx, y2 + dy, SecondColor(style));
}

} // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
    CreateGroup();
}

void TPanel::Paint(TPainter& painter) {
    const int w = Width(), h = Height();
    painter.FillRect(0, 0, w, h, Color);
    int inset = 0;
    if (BevelOuter != TPanelBevel::bvNone) {
        painter.Bevel(0, 0, w, h, BevelStyleOf(BevelOuter), BevelWidth);
        inset += BevelWidth;
    }
    inset += BorderWidth;
    if (BevelInner != TPanelBevel::bvNone)
        painter.Bevel(inset, inset, w - 2 * inset, h - 2 * inset, BevelStyleOf(BevelInner), BevelWidth);
    if (!Caption.empty())
        painter.Text((w - TPainter::TextWidth(Caption, Font)) / 2, (h - TPainter::TextHeight(Font)) / 2,
                     Caption, Font, Font.Color);
}

void TPanel::SetProperty(const std::string& name, const TValue& value) {
    if (name == "BevelOuter")
        BevelOuter = PanelBevelFromValue(value);
    else if (name == "BevelInner")
        BevelInner = PanelBevelFromValue(value);
    else if (name == "BevelWidth")
        BevelWidth = value.AsInteger();
    else if (name == "BorderWidth")
        BorderWidth = value.AsInteger();
    else
        TWinControl::SetProperty(name, value);
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner) {
    CreateWidget();
}

void TBevel::Paint(TPainter& painter) {
    const int w = Width(), h = Height();
    switch (Shape) {
    case TBevelShape::bsBox:
        painter.Bevel(0, 0, w, h, Style, 1);
        break;
    case TBevelShape::bsFrame:
        EtchedFrame(painter, w, h, Style);
        break;
    case TBevelShape::bsTopLine:
    case TBevelShape::bsBottomLine:
        EtchedLine(painter, 0, Shape == TBevelShape::bsTopLine ? 0 : h - 2, w, 0, Style);
        break;
    case TBevelShape::bsLeftLine:
    case TBevelShape::bsRightLine:
        EtchedLine(painter, Shape == TBevelShape::bsLeftLine ? 0 : w - 2, 0, 0, h, Style);
        break;
    case TBevelShape::bsSpacer:
        break;
    }
}

void TBevel::SetProperty(const std::string& name, const TValue& value) {
    if (name == "Shape")
        Shape = ShapeFromValue(value);
    else if (name == "Style")
        Style = StyleFromValue(value);
    else
        TControl::SetProperty(name, value);
}
