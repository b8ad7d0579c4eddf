// Pop-up menus: TPopupMenu holding TMenuItem entries ("-" is a separator line, "&" marks the
// access letter).
#pragma once

#include <vector>

#include "Classes.h"

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* AOwner);

    std::string Caption;
    bool Enabled = true;
    TNotifyEvent OnClick;
    bool IsLine() const { return Caption == "-"; }
    void Click();

    void SetProperty(const std::string& name, const TValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;
};

class TPopupMenu : public TComponent {
  public:
    explicit TPopupMenu(TComponent* AOwner);

    bool AutoPopup = true;
    const std::vector<TMenuItem*>& Items() const { return items_; }
    // Shows the menu at a screen point and runs the chosen item's OnClick.
    void Popup(int screenX, int screenY);

    void SetProperty(const std::string& name, const TValue& value) override;
    bool AdoptChild(TComponent* child) override;

  private:
    std::vector<TMenuItem*> items_;
};
