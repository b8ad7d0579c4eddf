// TLabel: a line of text on its parent that, with AutoSize, takes the size of its text.
#pragma once

#include "Controls.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* AOwner);

    // While on, every change of caption or font resizes the label to its text, keeping the edge
    // its alignment names (the left one for taLeftJustify) in place.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Transparent = false; // when on, the parent shows through round the text
    TAlignment Alignment = TAlignment::taLeftJustify;

    // Changes the text, resizes (with AutoSize) and repaints.
    void SetCaption(const std::string& text);

    void Paint(TPainter& painter) override;
    void SetProperty(const std::string& name, const TValue& value) override;
    void Loaded() override { AdjustBounds(); }
    // Takes the size of the text measured before the window system was there.
    void LayoutBeforePaint() override {
        if (sizePending_)
            AdjustBounds();
    }

  protected:
    void ParentChanged() override { AdjustBounds(); }

  private:
    void AdjustBounds();
    int TextLeft() const;
    bool autoSize_ = true;
    bool sizePending_ = false; // auto-sizing waits for the window system
};
