// What the desktop's media controls and the keyboard's media keys see of a player's window: the
// buttons a command clicks, the player model that says what plays, its Exit and its window; each
// player describes its own form with one.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "playercommon/PlayerModel.h"

class TControl;
class TForm;
enum class TMediaKey;

// The commands of the media controls.
enum class TCommand { PlayPause, Play, Pause, Stop, Next, Previous, Quit, Raise };

class TRemotePlayer {
  public:
    enum class TButton { Play, Pause, Stop, Next, Previous };
    // The controls the commands of the media controls click, in TButton's order; nullptr where
    // the window has none. A disabled control's command does nothing, as a click on it would.
    using TButtons = std::array<TControl*, 5>;

    TRemotePlayer(const TButtons& buttons, TPlayerModel& model) : buttons_(buttons), model_(model) {}
    virtual ~TRemotePlayer() = default;
    TControl* Button(TButton which) const { return buttons_[static_cast<std::size_t>(which)]; }
    TPlayerModel& Model() const { return model_; }
    // Runs what the window's Exit runs.
    virtual void Quit() = 0;
    virtual TForm* Window() = 0;
    // Opens and plays a file handed over from outside the window (dropped on it, or given to
    // another start of the program), as the window's own source buttons would; false for a
    // player that takes no files.
    virtual bool OpenFile(const std::string& /*path*/) { return false; }
    // The kinds of file OpenFile plays (MIME types); none for a player that takes no files.
    virtual std::vector<std::string> MimeTypes() const { return {}; }

    bool Enabled(TButton which) const;
    // Carries out a command as its button would.
    void Run(TCommand command);
    // A media key: Play toggles playing and pausing, as keyboards have one key for both.
    void RunKey(TMediaKey key);

  private:
    TButtons buttons_;
    TPlayerModel& model_;
};

// Gives the window's media keys and the files dropped on it to the player: a key runs its command,
// the first file dropped opens as OpenFile opens it.
void TakeWindowInput(TForm& form, TRemotePlayer& player);
