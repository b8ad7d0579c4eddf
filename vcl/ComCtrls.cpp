/*
 * Keeps a position inside a 16-bit range and paints it as a row of blocks. The setters store
 * through ChangeShown, which asks for a repaint only when the value differs, and Paint later works
 * out the filled width from the stored numbers.
 */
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
    // The repaint asked for by ChangeShown happens later, so it already shows the position
    // corrected here.
    if (ChangeShown(min_, static_cast<std::uint16_t>(min)))
        position_ = HeldInRange(position_);
}

void TProgressBar::SetMax(int max) {
    if (ChangeShown(max_, static_cast<std::uint16_t>(max)))
        position_ = HeldInRange(position_);
}

void TProgressBar::SetPosition(int position) {
    ChangeShown(position_, HeldInRange(static_cast<std::uint16_t>(position)));
}

// How much of the inside (`width` pixels) the position fills.
int TProgressBar::FilledWidth(int width) const {
    // An empty range would divide by zero below.
    if (max_ <= min_)
        return 0;
    // Multiplying before dividing keeps the fraction: width 196 at position 25 of 0 to 100 gives
    // 49.
    return static_cast<int>(static_cast<long>(width) * (position_ - min_) / (max_ - min_));
}

void TProgressBar::Paint(TPainter& painter) {
    const int w = Width(), h = Height();
    painter.Bevel(0, 0, w, h, TBevelStyle::Lowered, 1);
    painter.FillRect(1, 1, w - 2, h - 2, Color());
    // Blocks two thirds as wide as they are high, two pixels apart, one pixel inside the edge.
    const int inside = w - 4, blockHeight = h - 4, blockWidth = std::max(1, blockHeight * 2 / 3);
    const int filled = FilledWidth(inside);
    // A block that starts inside the filled width is drawn whole, cut only at the inside's right
    // edge. At height 19 blocks are 10 wide and start every 12 pixels, so a filled width of 49
    // draws five, the last at 48.
    for (int x = 0; x < filled; x += blockWidth + 2)
        painter.FillRect(2 + x, 2, std::min(blockWidth, inside - x), blockHeight, clHighlight);
}

void TProgressBar::SetProperty(const std::string& name, const TValue& value) {
    using P = TProgressBar;
    static constexpr TPublishedProperty<P> published[] = {
        {"Min", [](P& p, const TValue& v) { p.SetMin(v.AsInteger()); }},
        {"Max", [](P& p, const TValue& v) { p.SetMax(v.AsInteger()); }},
        {"Position", [](P& p, const TValue& v) { p.SetPosition(v.AsInteger()); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TWinControl::SetProperty(name, value);
}
