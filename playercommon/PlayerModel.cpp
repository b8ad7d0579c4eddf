/*
 * Keeps a snapshot of what was last told to the listener and compares it with the player's present
 * state. Attaching, the setters and the player's own state changes all end in Refresh, which reads
 * piece, position and volume, works out the differences, stores the new snapshot and then calls
 * OnChange.
 */
#include "playercommon/PlayerModel.h"

#include <cstdlib>

#include "playercommon/NowPlaying.h"

namespace {

// A position further than this from where it should be (counted on from the last one told, while
// playing) has jumped.
constexpr std::int64_t jumpMicroseconds = 500'000;

} // namespace

void TPlayerModel::Attach(TMediaPlayer& player) {
    player_ = &player;
    player.OnStateChange = [this](TObject*) { Refresh(); };
    Refresh();
}

void TPlayerModel::SetPlayback(TRemotePlayback playback) {
    playback_ = playback;
    Refresh();
}

void TPlayerModel::SetSource(TPieceSource source) {
    source_ = source;
    Refresh();
}

void TPlayerModel::SetVolume(double volume) {
    const double clamped = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    // Volume is kept in thousandths, rounded to the nearest: 0.3456 becomes 346.
    TMediaPlayer::SetOutputVolume(static_cast<std::uint32_t>(clamped * 1000 + 0.5));
    Refresh();
}

std::int64_t TPlayerModel::Position() {
    if (player_ == nullptr)
        return 0;
    if (source_ == TPieceSource::Disc)
        return DiscPosition(*player_);
    return source_ == TPieceSource::File ? FilePosition(*player_) : 0;
}

void TPlayerModel::Refresh() {
    // A playback state or source set before Attach is only stored; Attach's own Refresh picks it
    // up.
    if (player_ == nullptr)
        return;
    TNowPlaying now;
    if (source_ == TPieceSource::Disc)
        now = DiscNowPlaying(*player_);
    else if (source_ == TPieceSource::File)
        now = FileNowPlaying(*player_);
    const std::int64_t position = Position();
    const Clock::time_point at = Clock::now();
    TModelChange change;
    const double volume = TMediaPlayer::OutputVolume() / 1000.0;
    change.volume = volume != volume_;
    volume_ = volume;
    change.playback = playback_ != toldPlayback_;
    change.piece = !(now == now_);
    if (!change.piece) {
        // The time since the last telling counts only if the state told then was Playing. Told 10
        // s while playing, 2 s later 12 s is expected: 12.3 s is no jump, 15 s is.
        const std::int64_t ran =
            toldPlayback_ == TRemotePlayback::Playing
                ? std::chrono::duration_cast<std::chrono::microseconds>(at - toldAt_).count()
                : 0;
        change.seeked = std::llabs(position - (toldPosition_ + ran)) > jumpMicroseconds;
    }
    toldPlayback_ = playback_;
    now_ = now;
    toldPosition_ = position;
    toldAt_ = at;
    if (OnChange)
        OnChange(change);
}
