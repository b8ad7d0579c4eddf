// TPanel, a raised or lowered surface that holds other controls, and TBevel, a 3-D box or line
// drawn on its parent.
#pragma once

#include "Controls.h"
#include "Painter.h"

enum class TPanelBevel { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
  public:
    explicit TPanel(TComponent* AOwner);

    TPanelBevel BevelOuter = TPanelBevel::bvRaised;
    TPanelBevel BevelInner = TPanelBevel::bvNone;
    int BevelWidth = 1;
    int BorderWidth = 0;

    void Paint(TPainter& painter) override;
    void SetProperty(const std::string& name, const TValue& value) override;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

class TBevel : public TControl {
  public:
    explicit TBevel(TComponent* AOwner);

    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::Lowered;

    void Paint(TPainter& painter) override;
    void SetProperty(const std::string& name, const TValue& value) override;
    // A bevel is decoration: presses go to what lies beneath it.
    bool TakesMouse() const override { return false; }
};
