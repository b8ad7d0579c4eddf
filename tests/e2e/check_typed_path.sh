#!/usr/bin/env bash
# A path typed key by key into the open dialog, at a person's pace, opens that file: the chooser
# keeps what is typed, in a folder whose name has spaces and brackets and beside files that share
# the name's beginning.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

folder="$WORK/My Music (1999)"
mkdir -p "$folder"
tool pcmtool
"$TOOL" write "$folder/tone.wav" 1
cp "$folder/tone.wav" "$folder/tonal.wav"
touch "$WORK/My Music.txt"

start_xvfb
start_player SDL_AUDIODRIVER=dummy
PATH_ENTRY=typed open_wav "$folder/tone.wav"
pass "\"$folder/tone.wav\" typed key by key opened, with no other window"
