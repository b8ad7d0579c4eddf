// TForm: a top-level window read from its form description, and TScreen, the cursor registry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "ClassName.h"
#include "Controls.h"
#include "Windows.h"

class FormWindow;
class Fl_Window;
class TGlyph;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// The parameters the form's window is created with.
struct TCreateParams {
    std::string Caption;
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// The keyboard's media keys, as the window receives them while it has the focus.
enum class TMediaKey { Play, Pause, Stop, Next, Previous };

class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    std::uint32_t BorderIcons = 0; // 1 system menu, 2 minimise, 4 maximise
    std::string IconResource;      // name of the icon picture among the resources
    TNotifyEvent OnShow;
    // The class library's own additions: a media key pressed while the window has the focus (and
    // no box of the program is up), and files dropped on the window (drag and drop from a file
    // manager: local paths, in the order given). Without a handler the window takes neither.
    std::function<void(TMediaKey)> OnMediaKey;
    std::function<void(const std::vector<std::string>&)> OnDropFiles;

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    // The thickness of the frame drawn round the client area (0 before the window exists).
    int FrameWidth() const { return frameWidth_; }

    // Runs OnShow before the window first shows, then shows it.
    void Show();
    bool Showing() const;
    // Closes the form; closing the main form ends the application.
    void Close();
    // Screen position of the window's top-left corner.
    int ScreenLeft() const;
    int ScreenTop() const;

    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    void SelectNext(bool forward);

    // Messages: Dispatch routes a message to its handler; the default handlers answer
    // WM_NCHITTEST by position and close on WM_CLOSE.
    virtual void Dispatch(TMessage& message);
    // The form's cursor over a point of the window (Screen's cursor overrides it).
    void UpdateCursor(int windowX, int windowY);
    // The menu a right click at a point of the window opens: that of the control the mouse acts on
    // there (disabled controls pass the click to their parent), else its nearest parent's with
    // one; only a menu with AutoPopup. nullptr when there is none.
    TPopupMenu* ContextMenuAt(int windowX, int windowY);
    // Opens that menu at the point.
    void PopupContextMenu(int windowX, int windowY);

    void SetProperty(const std::string& name, const TValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;

  protected:
    // The hook on the parameters the window is created with.
    virtual void CreateWindowParams(TCreateParams& params);
    void DefaultHandler(TMessage& message);
    // A shown window takes the new caption as its title.
    void CaptionChanged() override;

    // Reads the form description held as resource `resourceName` (type DFM): creates the
    // components, sets their properties, binds events to the published methods and fields.
    void ReadForm(const std::string& resourceName);
    // A field is bound to the component of its name; its class becomes one the form reads.
    template <class TField> void PublishField(const std::string& name, TField*& field) {
        PublishClass<TField>();
        fields_[name] = [&field, name](TComponent* component) {
            field = dynamic_cast<TField*>(component);
            if (!field)
                throw EReadError("Field " + name + " has the wrong class");
        };
    }
    // Makes class T one the form's description may name. A form reads only the classes it
    // publishes (those of its fields, and these), so that a program carries only those.
    template <class T> void PublishClass() {
        classes_[ClassNameOf(typeid(T))] = [](TComponent* owner) -> TComponent* { return new T(owner); };
    }
    template <class TFormClass>
    void PublishMethod(const std::string& name, void (TFormClass::*method)(TObject*)) {
        methods_[name] = [this, method](TObject* sender) {
            (static_cast<TFormClass*>(this)->*method)(sender);
        };
    }

  public:
    int ClientOriginX() const override { return frameWidth_; }
    int ClientOriginY() const override { return frameWidth_; }

  private:
    friend class FormWindow;
    friend class TScreen;
    friend Fl_Window* MainFormWindow();
    friend class TFormReader;
    void CreateHandle();
    void PaintFrame();
    // The title the window manager shows: the application's title for the main form when there is
    // one, else the caption.
    std::string WindowTitle(const std::string& caption) const;
    void ApplyCursor(TCursor cursor);
    TControl* ControlAtWindowPoint(int x, int y, bool mouseTargetsOnly = false);
    void BindField(TComponent* component);
    TNotifyEvent FindMethod(const std::string& name) const;

    FormWindow* window_ = nullptr;
    int clientWidth_ = 0, clientHeight_ = 0, frameWidth_ = 0;
    bool shown_ = false;
    TWinControl* activeControl_ = nullptr;
    TCursor appliedCursor_ = crDefault;
    std::map<std::string, std::function<void(TComponent*)>> fields_;
    std::map<std::string, TComponent* (*)(TComponent*)> classes_;
    std::vector<std::string> boundFields_;
    std::map<std::string, TNotifyEvent> methods_;
};

// A form's field or handler published under the name it has in the code, so that each name is
// written once: PUBLISHED_FIELD(PlayButton); PUBLISHED_METHOD(TForm1, PlayButtonClick);
#define PUBLISHED_FIELD(field) PublishField(#field, field)
#define PUBLISHED_METHOD(FormClass, method) PublishMethod(#method, &FormClass::method)

class TScreen {
  public:
    // The application-wide cursor: while it is not crDefault it overrides every form's and
    // control's own cursor.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    // Registered cursors; an unregistered number stands for the standard arrow.
    HCURSOR Cursors(TCursor index) const;
    void SetCursors(TCursor index, HCURSOR cursor);

    void AddForm(TForm* form);
    void RemoveForm(TForm* form);

  private:
    TCursor cursor_ = crDefault;
    std::map<TCursor, HCURSOR> cursors_;
    std::vector<TForm*> forms_;
};

extern TScreen* const Screen;
