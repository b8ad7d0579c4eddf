// What the desktop's media controls see of a player's window: the buttons a command clicks, the
// player model that says what plays, its Exit and its window; each player describes its own form
// with one.
#pragma once

#include <array>
#include <cstddef>

#include "playercommon/PlayerModel.h"

class TControl;
class TForm;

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

  private:
    TButtons buttons_;
    TPlayerModel& model_;
};
