// Picture buttons: TSpeedButton, a tool button that can stay down as one of a group, and TBitBtn,
// a push button with a picture that takes the keyboard focus.
#pragma once

#include <memory>

#include "ButtonPress.h"
#include "Controls.h"

class TGlyph;

class TSpeedButton : public TControl {
  public:
    explicit TSpeedButton(TComponent* AOwner);

    // Buttons of the same parent and the same non-zero GroupIndex form a group: pressing one
    // leaves it down and releases the others; with AllowAllUp off, the down one stays down when
    // clicked again. Buttons of group 0 spring back up.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int groupIndex); // a down button moved to group 0 springs up
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allowAllUp) { allowAllUp_ = allowAllUp; }
    // A flat button shows its edge only while the mouse is over it or it is down.
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    bool Down() const { return down_; }
    void SetDown(bool down);
    const std::shared_ptr<const TGlyph>& Glyph() const { return glyph_; }
    void SetGlyph(std::shared_ptr<const TGlyph> glyph);

    void Paint(TPainter& painter) override;
    void MouseDown(TMouseButton button, int x, int y) override;
    void MouseMove(int x, int y, bool leftDown) override;
    void MouseUp(TMouseButton button, int x, int y) override;
    void MouseEnter() override { press_.MouseEnter(); }
    void MouseLeave() override { press_.MouseLeave(); }
    // A speed button shows its hint whether enabled or not.
    bool HintVisible() const override { return EffectiveShowHint() && !Hint().empty(); }
    void SetProperty(const std::string& name, const TValue& value) override;

  protected:
    void EnabledChanged() override { press_.Cancel(); }

  private:
    bool ShowsDown() const { return down_ || press_.ShowsDown(); }
    void ReleaseGroup();
    std::shared_ptr<const TGlyph> glyph_;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool down_ = false;
    TButtonPress press_{[this] { Invalidate(); }};
};

class TBitBtn : public TWinControl {
  public:
    explicit TBitBtn(TComponent* AOwner);

    const std::shared_ptr<const TGlyph>& Glyph() const { return glyph_; }
    void SetGlyph(std::shared_ptr<const TGlyph> glyph);

    void Paint(TPainter& painter) override;
    void MouseDown(TMouseButton button, int x, int y) override;
    void MouseMove(int x, int y, bool leftDown) override;
    void MouseUp(TMouseButton button, int x, int y) override;
    void MouseEnter() override { press_.MouseEnter(); }
    void MouseLeave() override { press_.MouseLeave(); }
    // Space and Enter click the focused button.
    bool KeyDown(int virtualKey) override;
    void SetProperty(const std::string& name, const TValue& value) override;

  protected:
    void EnabledChanged() override { press_.Cancel(); }

  private:
    void PaintFace(TPainter& painter, bool down);
    std::shared_ptr<const TGlyph> glyph_;
    TButtonPress press_{[this] { Invalidate(); }};
};
