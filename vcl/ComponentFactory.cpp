/*
 * Turns a class name into a new component by searching a fixed table of names and creation
 * functions. The match is exact, including case, and a name without an entry throws EReadError.
 */
#include "ComponentFactory.h"

#include "Buttons.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "MediaPlayer.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Timer.h"

namespace {

// A constructor has no address to store, so each class gets a plain function of one common
// signature.
template <class T> TComponent* Create(TComponent* owner) {
    return new T(owner);
}

struct ClassEntry {
    const char* name;
    TComponent* (*create)(TComponent*);
};

// A class can be created by name only once it is listed here.
constexpr ClassEntry kClasses[] = {
    {"TPanel", Create<TPanel>},
    {"TBevel", Create<TBevel>},
    {"TLabel", Create<TLabel>},
    {"TSpeedButton", Create<TSpeedButton>},
    {"TBitBtn", Create<TBitBtn>},
    {"TProgressBar", Create<TProgressBar>},
    {"TTimer", Create<TTimer>},
    {"TOpenDialog", Create<TOpenDialog>},
    {"TMediaPlayer", Create<TMediaPlayer>},
    {"TPopupMenu", Create<TPopupMenu>},
    {"TMenuItem", Create<TMenuItem>},
};

} // namespace

TComponent* CreateComponent(const std::string& className, TComponent* owner) {
    for (const ClassEntry& entry : kClasses)
        if (className == entry.name)
            return entry.create(owner);
    throw EReadError("Class " + className + " not found");
}
