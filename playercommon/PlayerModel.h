// What a player plays, as the desktop's media controls show it: the playback state as the window's
// handlers set it, the piece (a file, or a disc's track with its titles) and the position, read from
// the media player's published state. It tells its listener what changed when it changes: after
// each operation of the media player and each change the media layer signals (a disc's next track
// begun, a run ended, a disc read), and when a handler sets the state; nothing asks on a timer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "vcl/MediaPlayer.h"

enum class TRemotePlayback { Stopped, Playing, Paused };

// What the player's media serves: nothing yet, files, or the disc in the drive.
enum class TPieceSource { None, File, Disc };

// The piece being played: a file, or a track of a disc. An empty title: nothing is.
struct TNowPlaying {
    std::string title, album, artist;
    std::string url;         // a file's
    int track = 0;           // a disc's track number
    std::int64_t length = 0; // microseconds
    bool operator==(const TNowPlaying&) const = default;
};

// What changed since the listener was last told: the state, the piece, or the position jumped
// within the piece (a seek, Back within a track, a run that went on from the last frame heard).
struct TModelChange {
    bool playback = false, piece = false, seeked = false, volume = false;
};

class TPlayerModel {
  public:
    // Follows player's changes from now on (its OnStateChange).
    void Attach(TMediaPlayer& player);
    // The window's handlers say what the window now shows, and what it plays from.
    void SetPlayback(TRemotePlayback playback);
    void SetSource(TPieceSource source);

    TRemotePlayback Playback() const { return playback_; }
    const TNowPlaying& NowPlaying() const { return now_; }
    // Microseconds into the piece: the position kept while stopped or paused.
    std::int64_t Position();
    // The program's output volume, 0.0 to 1.0 (TMediaPlayer::OutputVolume), kept for the run.
    double Volume() const { return volume_; }
    void SetVolume(double volume);
    // Reads the piece and the position again and tells the listener what changed, if anything: it
    // is told after every operation, so that what goes with the window's state (the buttons a
    // command may click) can be looked at again.
    void Refresh();

    std::function<void(const TModelChange&)> OnChange;

  private:
    using Clock = std::chrono::steady_clock;

    TMediaPlayer* player_ = nullptr;
    TRemotePlayback playback_ = TRemotePlayback::Stopped;
    TPieceSource source_ = TPieceSource::None;
    // What the listener was told last.
    TRemotePlayback toldPlayback_ = TRemotePlayback::Stopped;
    TNowPlaying now_;
    std::int64_t toldPosition_ = 0;
    double volume_ = 1.0;
    Clock::time_point toldAt_{};
};
