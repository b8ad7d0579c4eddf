#include "Menus.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Item.H>

#include "Application.h"
#include "FontMap.h"
#include "Painter.h"
#include "Scaling.h"

namespace {

// FLTK draws the menu; the old desktop's look comes in through a box type for the menu's frame
// and a label type for separator lines, both drawn by the painter.
constexpr Fl_Boxtype kMenuFrame = FL_FREE_BOXTYPE;
constexpr Fl_Labeltype kSeparatorLine = FL_FREE_LABELTYPE;
constexpr int kMenuFrameWidth = 3;

Fl_Color FltkColor(TColor color) {
    const TRGB rgb = ColorToRGB(color);
    return fl_rgb_color(rgb.r, rgb.g, rgb.b);
}

// A pop-up menu is framed like a dialog window: a raised edge round the button face.
void DrawMenuFrame(int x, int y, int w, int h, Fl_Color) {
    TPainter painter(x, y);
    const int width = Unscaled(w + Scaled(1) - 1), height = Unscaled(h + Scaled(1) - 1);
    painter.FillRect(0, 0, width, height, clBtnFace);
    painter.DialogFrame(0, 0, width, height);
}

// An etched line through the middle of the separator's row, reaching almost to the frame (FLTK
// gives the label a 3-pixel margin on either side).
void DrawSeparatorLine(const Fl_Label*, int x, int y, int w, int h, Fl_Align) {
    const int left = Unscaled(x) - 2, right = Unscaled(x + w) + 1, middle = Unscaled(y + h / 2);
    TPainter painter(0, 0);
    painter.Line(left, middle - 1, right, middle - 1, clBtnShadow);
    painter.Line(left, middle, right, middle, clBtnHighlight);
}

void MeasureSeparatorLine(const Fl_Label*, int& w, int& h) {
    w = h = 0;
}

// The widget FLTK's menu takes its look from: frame, face, highlight and font.
const Fl_Menu_Button& MenuLook() {
    static const Fl_Menu_Button* const look = [] {
        const int frame = Scaled(kMenuFrameWidth);
        Fl::set_boxtype(kMenuFrame, DrawMenuFrame, frame, frame, 2 * frame, 2 * frame);
        Fl::set_labeltype(kSeparatorLine, DrawSeparatorLine, MeasureSeparatorLine);
        Fl_Group* building = Fl_Group::current();
        Fl_Group::current(nullptr);
        auto* button = new Fl_Menu_Button(0, 0, 0, 0);
        Fl_Group::current(building);
        const TFont font;
        button->box(kMenuFrame);
        button->color(FltkColor(clBtnFace));
        button->selection_color(FltkColor(clHighlight));
        button->textcolor(FltkColor(clBtnText));
        button->textfont(static_cast<Fl_Font>(FontIndex(font)));
        button->textsize(Scaled(font.PixelSize()));
        return button;
    }();
    return *look;
}

// FLTK's entries for the items, one each, in order; a separator is an inactive entry that draws a
// line. The captions are copied, as a timer may change an item while the menu is open.
struct MenuEntries {
    std::vector<std::string> captions;
    std::vector<Fl_Menu_Item> entries; // ends with FLTK's empty terminator

    explicit MenuEntries(const std::vector<TMenuItem*>& items) {
        for (const TMenuItem* item : items)
            captions.push_back(item->Caption());
        for (std::size_t i = 0; i < items.size(); ++i) {
            Fl_Menu_Item entry{};
            entry.text = captions[i].c_str();
            if (items[i]->IsLine())
                entry.labeltype_ = kSeparatorLine;
            if (items[i]->IsLine() || !items[i]->Enabled())
                entry.flags = FL_MENU_INACTIVE;
            entries.push_back(entry);
        }
        entries.push_back(Fl_Menu_Item{});
    }
};

} // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

void TMenuItem::Click() {
    Application->DispatchEvent(OnClick, this);
}

void TMenuItem::SetProperty(const std::string& name, const TValue& value) {
    static constexpr TPublishedProperty<TMenuItem> published[] = {
        {"Caption", [](TMenuItem& m, const TValue& v) { m.SetCaption(v.AsString()); }},
        {"Enabled", [](TMenuItem& m, const TValue& v) { m.SetEnabled(v.AsBoolean()); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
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
    static constexpr TPublishedProperty<TPopupMenu> published[] = {
        {"AutoPopup", [](TPopupMenu& m, const TValue& v) { m.SetAutoPopup(v.AsBoolean()); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TComponent::SetProperty(name, value);
}

void TPopupMenu::Popup(int screenX, int screenY) {
    if (items_.empty())
        return;
    const std::vector<TMenuItem*> items = items_;
    const MenuEntries menu(items);
    // FLTK places a pop-up relative to the window of the event it is handling.
    const int windowX = Fl::event_x_root() - Fl::event_x(), windowY = Fl::event_y_root() - Fl::event_y();
    const Fl_Menu_Item* chosen =
        menu.entries.front().popup(screenX - windowX, screenY - windowY, nullptr, nullptr, &MenuLook());
    if (chosen)
        items[chosen - menu.entries.data()]->Click();
}
