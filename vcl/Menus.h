// Pop-up menus: TPopupMenu holding TMenuItem entries ("-" is a separator line, "&" marks the
// access letter).
#pragma once

#include <vector>

#include "Classes.h"

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* AOwner);

    // "&" marks the letter that chooses the item while its menu is open ("&&" is an ampersand);
    // an item captioned "-" is a separator line, which cannot be chosen.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsLine() const { return caption_ == "-"; }
    TNotifyEvent OnClick;
    // Runs OnClick through the application's event dispatch.
    void Click();

    void SetProperty(const std::string& name, const TValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;

  private:
    std::string caption_;
    bool enabled_ = true;
};

class TPopupMenu : public TComponent {
  public:
    explicit TPopupMenu(TComponent* AOwner);

    // With AutoPopup a right click on a control whose menu this is (its own or, failing that, its
    // parent's) opens the menu at the pointer.
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    // Opens the menu with its top-left corner at a screen point and returns once it has closed,
    // after running the chosen item's OnClick. An item is chosen with the mouse, with the arrow
    // keys and Enter, or by its access letter; Escape or a click elsewhere closes the menu.
    void Popup(int screenX, int screenY);

    void SetProperty(const std::string& name, const TValue& value) override;
    bool AdoptChild(TComponent* child) override;

  private:
    std::vector<TMenuItem*> items_;
    bool autoPopup_ = true;
};
