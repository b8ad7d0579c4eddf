// What the desktop's media controls see of a player's window: the buttons a command clicks, what
// it plays, and how far; each player describes its own form with one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TControl;
class TForm;

enum class TRemotePlayback { Stopped, Playing, Paused };

// The piece being played: a file, or a track of a disc. An empty title: nothing is.
struct TNowPlaying {
    std::string title, album, artist;
    std::string url;         // a file's
    int track = 0;           // a disc's track number
    std::int64_t length = 0; // microseconds
    bool operator==(const TNowPlaying&) const = default;
};

class TRemotePlayer {
  public:
    enum class TButton { Play, Pause, Stop, Next, Previous };
    // The controls the commands of the media controls click, in TButton's order; nullptr where
    // the window has none. A disabled control's command does nothing, as a click on it would.
    using TButtons = std::array<TControl*, 5>;

    explicit TRemotePlayer(const TButtons& buttons) : buttons_(buttons) {}
    virtual ~TRemotePlayer() = default;
    TControl* Button(TButton which) const { return buttons_[static_cast<std::size_t>(which)]; }
    virtual TRemotePlayback Playback() = 0;
    virtual TNowPlaying NowPlaying() = 0;
    // Microseconds into the piece.
    virtual std::int64_t Position() = 0;
    // Runs what the window's Exit runs.
    virtual void Quit() = 0;
    virtual TForm* Window() = 0;

  private:
    TButtons buttons_;
};
