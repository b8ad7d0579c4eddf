// The desktop's media controls: the player is an MPRIS media player on the session bus
// (org.mpris.MediaPlayer2.<name>), so that media keys and the desktop's player widgets drive it.
// Everything runs on the GUI thread: the bus connection is watched by the message loop, and each
// command clicks the window's own button (or runs its Exit) as an event of the loop, so that the
// window follows exactly as after a click. A command whose button is disabled, or that arrives
// while a message box is up, does nothing. Without a session bus there are no media controls and
// nothing is said.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "playercommon/RemotePlayer.h"

// Without a session bus, a library asking for one (SDL's sound output asks one for its thread's
// priority) would start a bus daemon through the X display that outlives the player. Called before
// the program starts a thread: when no session bus is named, the environment says there is none
// to be had (DBUS_SESSION_BUS_ADDRESS=disabled:), so that nothing in the process starts one.
void NeverStartASessionBus();

// One player of a program per session: when one already runs on the session bus under `name` (as
// TMediaControls names it), hands it `file` to open and play, or asks it to show its window, and
// says whether it took that; false without a session bus or a running player.
bool HandToRunningPlayer(const std::string& name, const std::optional<std::string>& file);

class TMediaControls {
  public:
    // name: the bus name's last part and the desktop entry's name; identity: the player's name
    // as people read it.
    TMediaControls(const std::string& name, const std::string& identity, TRemotePlayer& player);
    ~TMediaControls();
    TMediaControls(const TMediaControls&) = delete;
    TMediaControls& operator=(const TMediaControls&) = delete;

    // Whether the player is on the session bus.
    bool Connected() const;

  private:
    class Server;
    std::unique_ptr<Server> server_;
};
