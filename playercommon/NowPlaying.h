// What a media player has open, as the desktop's media controls show it: a file by its name, a
// disc's track by its CD-TEXT title (else "Track N"), with the disc's title as the album. Reads
// the device only; nothing is raised, and a player without a device or disc plays nothing.
#pragma once

#include <cstdint>

#include "playercommon/RemotePlayer.h"
#include "vcl/MediaPlayer.h"

TNowPlaying FileNowPlaying(TMediaPlayer& player);
TNowPlaying DiscNowPlaying(TMediaPlayer& player);
// Microseconds into the file, or into the disc's current track.
std::int64_t FilePosition(TMediaPlayer& player);
std::int64_t DiscPosition(TMediaPlayer& player);
