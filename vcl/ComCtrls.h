// TProgressBar: a sunken bar that fills with blocks from Min to Position out of Max.
#pragma once

#include <cstdint>

#include "Controls.h"

class TProgressBar : public TWinControl {
  public:
    explicit TProgressBar(TComponent* AOwner);

    // The bar keeps Min, Max and Position as unsigned 16-bit values: each setter keeps the low 16
    // bits of what it is given, and the position is held within [Min, Max] (moved into the range
    // when it is set and when the range changes).
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);

    void Paint(TPainter& painter) override;
    void SetProperty(const std::string& name, const TValue& value) override;

  private:
    std::uint16_t HeldInRange(std::uint16_t position) const;
    int FilledWidth(int width) const;
    std::uint16_t min_ = 0, max_ = 100, position_ = 0;
};
