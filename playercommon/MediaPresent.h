// The disc-present check of both players: asks the player's device straight through the media
// control interface whether a disc is in the drive.
#pragma once

#include "vcl/MediaPlayer.h"

// True when the device answers that its medium is present. The answer is read alone, not the
// request's result: a request that fails (no device open) leaves the answer at 0, no disc.
bool DiscPresent(const TMediaPlayer& player);

// Writes why the player's disc cannot be played (a disc image refused) to standard error, as one
// line after the program's name, where a desktop's journal keeps it; nothing when nothing is refused.
void ReportRefusedDisc(const TMediaPlayer& player);
