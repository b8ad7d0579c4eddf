/*
 * Keeps the list of forms and a table of cursor handles by index, and passes a screen-wide cursor
 * on to the listed forms.
 */
#include <algorithm>

#include "Forms.h"

// Never destroyed, like Application, whose forms it lists.
TScreen* const Screen = new TScreen();

void TScreen::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    // crDefault gives each form its own cursor back; any other value overrides it.
    for (TForm* form : forms_)
        form->ApplyCursor(cursor == crDefault ? form->Cursor() : cursor);
}

HCURSOR TScreen::Cursors(TCursor index) const {
    auto it = cursors_.find(index);
    return it == cursors_.end() ? nullptr : it->second;
}

void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
    cursors_[index] = cursor;
}

void TScreen::AddForm(TForm* form) {
    forms_.push_back(form);
}

void TScreen::RemoveForm(TForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}
