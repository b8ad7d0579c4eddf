// The form's pop-up menu: a right click anywhere on the window opens it at the pointer, access
// letters choose items while it is open, the separator is a line that cannot be chosen, and the
// chosen item's handler runs through the exception display. Input goes through the X server, as a
// person gives it.
#include <chrono>

#include "ControlsForm.h"
#include "FakeInput.h"
#include "vcl/Menus.h"

namespace {

class TPopupForm : public TForm {
  public:
    explicit TPopupForm(TComponent* owner) : TForm(owner) {
        PublishField("Strip", Strip);
        PublishField("Live", Live);
        PublishField("Dead", Dead);
        PublishField("Menu", Menu);
        PublishField("PlayItem", PlayItem);
        PublishMethod("ItemClick", &TPopupForm::ItemClick);
        ReadForm("POPUP");
    }

    TPanel* Strip = nullptr;
    TSpeedButton *Live = nullptr, *Dead = nullptr;
    TPopupMenu* Menu = nullptr;
    TMenuItem* PlayItem = nullptr;
    std::vector<std::string> chosen; // the names of the items whose handler ran

    void ItemClick(TObject* sender) { chosen.push_back(static_cast<TComponent*>(sender)->Name); }
};

// What a test saw of the menu while it was open: where it was, in screen coordinates.
struct SeenMenu {
    bool opened = false;
    int x = 0, y = 0, w = 0, h = 0;
};

// Waits, inside the menu's own loop, until the menu is up and drawn, notes where it is and runs the
// test's action on it. A menu still open a few seconds later is closed, as a failure.
class MenuWatcher {
  public:
    explicit MenuWatcher(std::function<void(Fl_Window* menu)> whileOpen)
        : whileOpen_(std::move(whileOpen)),
          deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(5)) {
        Fl::add_timeout(kPollSeconds, Poll, this);
    }
    ~MenuWatcher() { Fl::remove_timeout(Poll, this); }
    MenuWatcher(const MenuWatcher&) = delete;
    MenuWatcher& operator=(const MenuWatcher&) = delete;

    const SeenMenu& Seen() const { return seen_; }
    // The action ran and the menu has closed, or the time is up.
    bool Finished() const { return (seen_.opened && !OpenMenu()) || TimeIsUp(); }

  private:
    static constexpr double kPollSeconds = 0.02;
    static Fl_Window* OpenMenu() {
        Fl_Window* grab = Fl::grab();
        return grab && grab->menu_window() ? grab : nullptr;
    }
    bool TimeIsUp() const { return std::chrono::steady_clock::now() >= deadline_; }
    static void Poll(void* data) {
        auto* self = static_cast<MenuWatcher*>(data);
        Fl_Window* menu = OpenMenu();
        if (!self->seen_.opened && menu && menu->visible() && !menu->damage()) {
            self->seen_ = {true, menu->x(), menu->y(), menu->w(), menu->h()};
            self->whileOpen_(menu);
        } else if (menu && self->TimeIsUp()) {
            ADD_FAILURE() << "the menu was still open after the test's action";
            Fl::e_keysym = FL_Escape;
            Fl::handle(FL_KEYBOARD, menu);
        }
        if (!self->TimeIsUp() || OpenMenu())
            Fl::repeat_timeout(kPollSeconds, Poll, self);
    }
    std::function<void(Fl_Window*)> whileOpen_;
    std::chrono::steady_clock::time_point deadline_;
    SeenMenu seen_;
};

class PopupMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = new TPopupForm(Application);
        form->Show();
        ASSERT_TRUE(RunEventLoopUntil([this] { return Window()->visible() && !Window()->damage(); }, 5));
    }
    void TearDown() override { delete form; }

    Fl_Window* Window() const { return form->Widget()->as_window(); }
    int ScreenX(int windowX) const { return Window()->x() + windowX; }
    int ScreenY(int windowY) const { return Window()->y() + windowY; }

    // Right-clicks at a point of the window and runs `whileOpen` once the menu is up; returns what
    // was seen of the menu once it has closed again and the chosen item's handler has run.
    SeenMenu RightClick(int windowX, int windowY, std::function<void(Fl_Window* menu)> whileOpen) {
        MenuWatcher watcher(std::move(whileOpen));
        MovePointerTo(ScreenX(windowX), ScreenY(windowY));
        ClickMouseButton(3);
        RunEventLoopUntil([&] { return watcher.Finished(); }, 10);
        return watcher.Seen();
    }
    SeenMenu RightClickOnTheStrip(std::function<void(Fl_Window* menu)> whileOpen) {
        return RightClick(160, 11, std::move(whileOpen));
    }
    static void CloseWithEscape(Fl_Window*) { TypeKey("Escape"); }

    TPopupForm* form = nullptr;
};

TEST_F(PopupMenuTest, RightClickAnywhereOnTheWindowOpensTheMenuAtThePointer) {
    const struct {
        const char* where;
        int x, y;
    } cases[] = {
        {"the bare strip of the form", 160, 11},
        {"an enabled button", form->Live->WindowX() + 12, form->Live->WindowY() + 11},
        {"a disabled button", form->Dead->WindowX() + 12, form->Dead->WindowY() + 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const SeenMenu menu = RightClick(c.x, c.y, CloseWithEscape);
        ASSERT_TRUE(menu.opened);
        EXPECT_EQ(menu.x, ScreenX(c.x));
        EXPECT_EQ(menu.y, ScreenY(c.y));
        EXPECT_TRUE(form->chosen.empty()) << "Escape closes the menu without choosing";
    }
}

TEST_F(PopupMenuTest, AccessLettersChooseTheirItemsWhileTheMenuIsOpen) {
    const struct {
        const char* key;
        std::vector<std::string> chosen;
    } cases[] = {
        {"p", {"PlayItem"}}, {"a", {"PauseItem"}},
        {"x", {"ExitItem"}}, {"s", {}}, // the letter of a disabled item
        {"q", {}},                      // no item's letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        form->chosen.clear();
        const SeenMenu menu = RightClickOnTheStrip([&](Fl_Window*) {
            TypeKey(c.key);
            TypeKey("Escape"); // closes the menu when the letter left it open
        });
        ASSERT_TRUE(menu.opened);
        EXPECT_EQ(form->chosen, c.chosen);
    }
}

// Whether a column of the menu window shows exactly one etched line (shadow over highlight), and
// where: its row, else -1.
int EtchedLineRow(Fl_Window* menu, int column) {
    menu->make_current();
    std::vector<unsigned char> rgb(std::size_t(menu->h()) * 3);
    fl_read_image(rgb.data(), column, 0, 1, menu->h(), 0);
    const auto at = [&](int y) { return TRGB{rgb[y * 3], rgb[y * 3 + 1], rgb[y * 3 + 2]}; };
    int row = -1, lines = 0;
    for (int y = 0; y + 1 < menu->h(); ++y)
        if (at(y) == ColorToRGB(clBtnShadow) && at(y + 1) == ColorToRGB(clBtnHighlight))
            row = y, ++lines;
    return lines == 1 ? row : -1;
}

TEST_F(PopupMenuTest, TheSeparatorIsALineThatCannotBeChosen) {
    // The separator is the middle one of the five items: it lies across the menu's middle.
    int lineRow = -1;
    const SeenMenu menu = RightClickOnTheStrip([&](Fl_Window* window) {
        lineRow = EtchedLineRow(window, window->w() / 2);
        MovePointerTo(window->x() + window->w() / 2, window->y() + window->h() / 2);
        ClickMouseButton(1);
        TypeKey("Escape");
    });
    ASSERT_TRUE(menu.opened);
    EXPECT_TRUE(form->chosen.empty()) << "a click on the separator leaves the menu open and runs nothing";
    EXPECT_GT(lineRow, menu.h / 3) << "an etched line across the middle of the menu";
    EXPECT_LT(lineRow, menu.h * 2 / 3);
}

TEST_F(PopupMenuTest, AnItemThatFailsShowsTheExceptionDisplay) {
    form->PlayItem->OnClick = [](TObject*) { throw Exception("The device is not ready"); };
    MessageBoxCatcher boxes;
    const SeenMenu menu = RightClickOnTheStrip([](Fl_Window*) { TypeKey("p"); });
    ASSERT_TRUE(menu.opened);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "The device is not ready.");
}

// Answers the first message box that comes up with the Return key, as a person would; a box
// still up a few seconds later is closed, as a failure.
class BoxAnswerer {
  public:
    BoxAnswerer() : deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(5)) {
        Fl::add_timeout(kPollSeconds, Poll, this);
    }
    ~BoxAnswerer() { Fl::remove_timeout(Poll, this); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    bool Answered() const { return answered_; }

  private:
    static constexpr double kPollSeconds = 0.02;
    static void Poll(void* data) {
        auto* self = static_cast<BoxAnswerer*>(data);
        Fl_Window* box = Fl::modal();
        const bool boxUp = box && !box->menu_window() && box->visible();
        if (boxUp && !self->answered_) {
            self->answered_ = true;
            TypeKey("Return");
        } else if (boxUp && std::chrono::steady_clock::now() >= self->deadline_) {
            ADD_FAILURE() << "the message box did not take the key";
            box->hide();
            return;
        }
        Fl::repeat_timeout(kPollSeconds, Poll, self);
    }
    std::chrono::steady_clock::time_point deadline_;
    bool answered_ = false;
};

TEST_F(PopupMenuTest, AFailureWhileTheMenuIsOpenClosesItSoThatTheBoxCanBeAnswered) {
    BoxAnswerer answerer;
    bool boxClosed = false;
    const SeenMenu menu = RightClickOnTheStrip([&](Fl_Window*) {
        // As a timer's handler that fails: the exception display comes up over the open menu.
        Application->Guard([] { throw Exception("The tick failed"); });
        boxClosed = true;
    });
    ASSERT_TRUE(menu.opened);
    EXPECT_TRUE(answerer.Answered());
    EXPECT_TRUE(boxClosed) << "Return closed the box";
    EXPECT_EQ(Fl::grab(), nullptr) << "the menu let go of the mouse and keyboard";
    EXPECT_TRUE(form->chosen.empty()) << "the menu closed without a choice";
}

TEST_F(PopupMenuTest, TheMenuOfARightClickIsTheNearestEnabledControlsOwnOrItsParents) {
    TPopupMenu own(nullptr);
    form->Live->SetPopupMenu(&own);
    form->Dead->SetPopupMenu(&own);
    const int liveX = form->Live->WindowX() + 5, deadX = form->Dead->WindowX() + 5, y = 5;
    EXPECT_EQ(form->ContextMenuAt(liveX, y), &own) << "an enabled button's own menu";
    EXPECT_EQ(form->ContextMenuAt(deadX, y), form->Menu) << "a disabled button passes the click on";
    EXPECT_EQ(form->ContextMenuAt(160, y), form->Menu) << "the form's own area";
    own.SetAutoPopup(false);
    EXPECT_EQ(form->ContextMenuAt(liveX, y), form->Menu) << "a menu without AutoPopup does not pop up";
    form->Menu->SetAutoPopup(false);
    EXPECT_EQ(form->ContextMenuAt(160, y), nullptr);
    form->Live->SetPopupMenu(nullptr);
    form->Dead->SetPopupMenu(nullptr);
}

} // namespace
