#include "Menus.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Window.H>

#include "Application.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

void TMenuItem::Click() {
    Application->DispatchEvent(OnClick, this);
}

void TMenuItem::SetProperty(const std::string& name, const TValue& value) {
    if (name == "Caption")
        Caption = value.AsString();
    else if (name == "Enabled")
        Enabled = value.AsBoolean();
    else
        TComponent::SetProperty(name, value);
}

bool TMenuItem::SetEvent(const std::string& name, TNotifyEvent handler) {
    return BindEvent(name, "OnClick", OnClick, handler) || TComponent::SetEvent(name, std::move(handler));
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

bool TPopupMenu::AdoptChild(TComponent* child) {
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (item)
        items_.push_back(item);
    return item != nullptr;
}

void TPopupMenu::SetProperty(const std::string& name, const TValue& value) {
    if (name == "AutoPopup")
        AutoPopup = value.AsBoolean();
    else
        TComponent::SetProperty(name, value);
}

void TPopupMenu::Popup(int screenX, int screenY) {
    // FLTK's menu: the item before a separator carries FL_MENU_DIVIDER.
    std::vector<Fl_Menu_Item> entries;
    std::vector<TMenuItem*> owners;
    for (TMenuItem* item : items_) {
        if (item->IsLine()) {
            if (!entries.empty())
                entries.back().flags |= FL_MENU_DIVIDER;
            continue;
        }
        Fl_Menu_Item entry{};
        entry.text = item->Caption.c_str();
        entry.flags = item->Enabled ? 0 : FL_MENU_INACTIVE;
        entries.push_back(entry);
        owners.push_back(item);
    }
    entries.push_back(Fl_Menu_Item{});
    Fl_Window* window = Fl::first_window();
    const int x = window ? screenX - window->x_root() : screenX,
              y = window ? screenY - window->y_root() : screenY;
    const Fl_Menu_Item* chosen = entries.front().popup(x, y);
    if (chosen)
        owners[chosen - entries.data()]->Click();
}
