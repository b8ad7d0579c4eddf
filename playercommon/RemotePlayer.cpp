/*
 * Turns commands and media keys into clicks on the window's own buttons. RunKey translates a key
 * into a command and hands it to Run, which picks a button and clicks it only if it is enabled;
 * Quit and Raise go to the window's owner instead. TakeWindowInput connects a form's key and drop
 * events to this path.
 */
#include "playercommon/RemotePlayer.h"

#include "vcl/Application.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

bool TRemotePlayer::Enabled(TButton which) const {
    const TControl* button = Button(which);
    return button != nullptr && button->Enabled();
}

// What a command does is what the window's button does, when it is enabled; nothing while a box of
// the program is up, as a click could not reach the window either.
void TRemotePlayer::Run(TCommand command) {
    // This comes before the switch, so Quit and Raise are held back too.
    if (Application->ModalShown())
        return;
    TButton which = TButton::Play;
    switch (command) {
    case TCommand::Quit:
        return Quit();
    case TCommand::Raise:
        if (TForm* window = Window())
            window->Show();
        return;
    case TCommand::PlayPause:
        // An enabled Pause button is taken to mean there is something to pause; otherwise Play is
        // chosen, and still has to pass the Enabled check below.
        which = Enabled(TButton::Pause) ? TButton::Pause : TButton::Play;
        break;
    case TCommand::Play:
        which = TButton::Play;
        break;
    case TCommand::Pause:
        which = TButton::Pause;
        break;
    case TCommand::Stop:
        which = TButton::Stop;
        break;
    case TCommand::Next:
        which = TButton::Next;
        break;
    case TCommand::Previous:
        which = TButton::Previous;
        break;
    }
    // Enabled is also false for a missing button, so the pointer is never null here.
    if (Enabled(which))
        Button(which)->Click();
}

void TRemotePlayer::RunKey(TMediaKey key) {
    switch (key) {
    case TMediaKey::Play:
        return Run(TCommand::PlayPause);
    case TMediaKey::Pause:
        return Run(TCommand::Pause);
    case TMediaKey::Stop:
        return Run(TCommand::Stop);
    case TMediaKey::Next:
        return Run(TCommand::Next);
    case TMediaKey::Previous:
        return Run(TCommand::Previous);
    }
}

// Both handlers hold the player by reference, so it must live as long as the form can call them.
void TakeWindowInput(TForm& form, TRemotePlayer& player) {
    form.OnMediaKey = [&player](TMediaKey key) { player.RunKey(key); };
    form.OnDropFiles = [&player](const std::vector<std::string>& files) {
        if (!files.empty())
            player.OpenFile(files.front());
    };
}
