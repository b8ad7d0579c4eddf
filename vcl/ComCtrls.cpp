#include "ComCtrls.h"

#include <algorithm>

#include "Painter.h"

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
    CreateWidget();
}

std::uint16_t TProgressBar::HeldInRange(std::uint16_t position) const {
    if (position < min_)
        return min_;
    return position > max_ ? max_ : position;
}

void TProgressBar::SetMin(int min) {
    min_ = static_cast<std::uint16_t>(min);
    position_ = HeldInRange(position_);
    Invalidate();
}

void TProgressBar::SetMax(int max) {
    max_ = static_cast<std::uint16_t>(max);
    position_ = HeldInRange(position_);
    Invalidate();
}

void TProgressBar::SetPosition(int position) {
    const std::uint16_t held = HeldInRange(static_cast<std::uint16_t>(position));
    if (held == position_)
        return;
    position_ = held;
    Invalidate();
}

// How much of the inside (`width` pixels) the position fills.
int TProgressBar::FilledWidth(int width) const {
    if (max_ <= min_)
        return 0;
    return static_cast<int>(static_cast<long>(width) * (position_ - min_) / (max_ - min_));
}

void TProgressBar::Paint(TPainter& painter) {
    const int w = Width(), h = Height();
    painter.Bevel(0, 0, w, h, TBevelStyle::Lowered, 1);
    painter.FillRect(1, 1, w - 2, h - 2, Color());
    // Blocks two thirds as wide as they are high, two pixels apart, one pixel inside the edge.
    const int inside = w - 4, blockHeight = h - 4, blockWidth = std::max(1, blockHeight * 2 / 3);
    const int filled = FilledWidth(inside);
    for (int x = 0; x < filled; x += blockWidth + 2)
        painter.FillRect(2 + x, 2, std::min(blockWidth, inside - x), blockHeight, clHighlight);
}

void TProgressBar::SetProperty(const std::string& name, const TValue& value) {
    if (name == "Min")
        SetMin(value.AsInteger());
    else if (name == "Max")
        SetMax(value.AsInteger());
    else if (name == "Position")
        SetPosition(value.AsInteger());
    else
        TWinControl::SetProperty(name, value);
}
