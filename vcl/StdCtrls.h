// TLabel: a line of text on its parent that, with AutoSize, takes the size of its text.
#pragma once

#include "Controls.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* AOwner);

    // While on, every change of caption or font resizes the label to its text, keeping the edge
    // its alignment names (the left one for taLeftJustify) in place. The label grows up to the
    // nearest sibling beside it on the side it grows towards (sharing some of its rows), so that
    // a face wider than the one the form was laid out with does not run into its neighbour.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // When on, the parent shows through round the text.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    // Text wider than the label is drawn fitted to it (see TPainter::Text).
    void Paint(TPainter& painter) override;
    void SetProperty(const std::string& name, const TValue& value) override;
    void Loaded() override { AdjustBounds(); }
    // Takes the size of the text, measured once a window shows (see TPainter::CanMeasureText).
    void LayoutBeforePaint() override {
        if (sizePending_)
            AdjustBounds();
    }

  protected:
    void ParentChanged() override { AdjustBounds(); }
    void CaptionChanged() override { TextChanged(); }
    void FontChanged() override { TextChanged(); }

  private:
    void TextChanged();
    void AdjustBounds();
    // The widest the label may grow with its text `height` pixels high.
    int RoomBeside(int height) const;
    int TextLeft() const;
    bool autoSize_ = true;
    bool transparent_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool sizePending_ = false; // auto-sizing waits for the first window to show
};
