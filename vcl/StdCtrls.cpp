#include "StdCtrls.h"

#include "Painter.h"

namespace {

TAlignment AlignmentFromValue(const TValue& value) {
    return EnumFromValue<TAlignment>(value, {"taLeftJustify", "taRightJustify", "taCenter"});
}

} // namespace

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
    ParentColor = true;
    CreateWidget();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustBounds();
}

void TLabel::SetCaption(const std::string& text) {
    Caption = text;
    AdjustBounds();
    Invalidate();
    if (Transparent && Parent())
        Parent()->Invalidate();
}

void TLabel::AdjustBounds() {
    sizePending_ = autoSize_ && !TPainter::CanMeasureText();
    if (!autoSize_ || sizePending_)
        return;
    const int w = TPainter::TextWidth(Caption, Font), h = TPainter::TextHeight(Font);
    if (w == Width() && h == Height())
        return;
    int left = Left();
    if (Alignment == TAlignment::taRightJustify)
        left += Width() - w;
    else if (Alignment == TAlignment::taCenter)
        left += (Width() - w) / 2;
    SetBounds(left, Top(), w, h);
    // The parent repaints what the label no longer covers.
    if (Parent())
        Parent()->Invalidate();
}

int TLabel::TextLeft() const {
    const int spare = Width() - TPainter::TextWidth(Caption, Font);
    switch (Alignment) {
    case TAlignment::taRightJustify:
        return spare;
    case TAlignment::taCenter:
        return spare / 2;
    default:
        return 0;
    }
}

void TLabel::Paint(TPainter& painter) {
    if (!Transparent)
        painter.FillRect(0, 0, Width(), Height(), Color);
    const int x = TextLeft();
    if (Enabled()) {
        painter.Text(x, 0, Caption, Font, Font.Color);
        return;
    }
    // Disabled text is embossed: a highlight copy one pixel down and right, the shadow on top.
    painter.Text(x + 1, 1, Caption, Font, clBtnHighlight);
    painter.Text(x, 0, Caption, Font, clBtnShadow);
}

void TLabel::SetProperty(const std::string& name, const TValue& value) {
    if (name == "AutoSize")
        SetAutoSize(value.AsBoolean());
    else if (name == "Transparent")
        Transparent = value.AsBoolean();
    else if (name == "Alignment")
        Alignment = AlignmentFromValue(value);
    else if (name == "Caption")
        SetCaption(value.AsString());
    else {
        TControl::SetProperty(name, value);
        if (name.rfind("Font.", 0) == 0)
            AdjustBounds();
    }
}
