#include "playercommon/NowPlaying.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::int64_t framesPerSecond = 75;

std::int64_t FromFrames(std::int64_t minutes, std::int64_t seconds, std::int64_t frames) {
    return ((minutes * 60 + seconds) * framesPerSecond + frames) * 1'000'000 / framesPerSecond;
}

// A position or length in one of the time formats the players use, in microseconds; a TMSF
// value counts from its track's start.
std::int64_t Microseconds(std::uint32_t value, TMPTimeFormats format) {
    switch (format) {
    case tfMSF:
        return FromFrames(MCI_MSF_MINUTE(value), MCI_MSF_SECOND(value), MCI_MSF_FRAME(value));
    case tfTMSF:
        return FromFrames(MCI_TMSF_MINUTE(value), MCI_TMSF_SECOND(value), MCI_TMSF_FRAME(value));
    default:
        return std::int64_t{value} * 1000;
    }
}

// A file's address as a URI: every byte outside the unreserved characters and "/" escaped.
std::string FileUri(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) ||
            std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri;
}

// The disc's current track, or 0 without a device or a disc read.
int DiscTrack(TMediaPlayer& player) {
    if (player.DeviceID() == 0 || player.Tracks() == 0)
        return 0;
    return static_cast<int>(player.CurrentTrack());
}

} // namespace

TNowPlaying FileNowPlaying(TMediaPlayer& player) {
    if (player.DeviceID() == 0 || player.FileName.empty())
        return {};
    TNowPlaying now;
    now.title = std::filesystem::path(player.FileName).filename().string();
    now.url = FileUri(player.FileName);
    now.length = Microseconds(player.Length(), player.TimeFormat());
    return now;
}

TNowPlaying DiscNowPlaying(TMediaPlayer& player) {
    const int track = DiscTrack(player);
    if (track == 0)
        return {};
    TNowPlaying now;
    now.track = track;
    now.title = player.Title(track);
    if (now.title.empty())
        now.title = "Track " + std::to_string(track);
    now.album = player.Title();
    now.artist = player.Performer(track);
    if (now.artist.empty())
        now.artist = player.Performer();
    // A track's length is told in MSF when positions are in TMSF.
    const TMPTimeFormats format = player.TimeFormat();
    now.length = Microseconds(player.TrackLength(track), format == tfTMSF ? tfMSF : format);
    return now;
}

std::int64_t FilePosition(TMediaPlayer& player) {
    return player.DeviceID() == 0 ? 0 : Microseconds(player.Position(), player.TimeFormat());
}

std::int64_t DiscPosition(TMediaPlayer& player) {
    const int track = DiscTrack(player);
    if (track == 0)
        return 0;
    const TMPTimeFormats format = player.TimeFormat();
    const std::int64_t position = Microseconds(player.Position(), format);
    if (format == tfTMSF)
        return position;
    return std::max<std::int64_t>(0, position - Microseconds(player.TrackPosition(track), format));
}
