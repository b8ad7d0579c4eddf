#!/usr/bin/env bash
# A disc image named on the command line (`tonequill album.cue`, as a file manager opens it) is the
# CD drive of that run: the desk player starts in its CD mode and plays the disc from track 1's
# first frame through a real sound server, with no box; `PipquillProject album.cue` plays it as
# its drive the same way. An image that cannot be played brings up the "No disc" box, and the
# reason, naming the sheet, is one line on standard error.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

write_disc "$WORK/album.cue" 3 1
printf 'FILE "gone.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n' >"$WORK/broken.cue"
rec=$WORK/recording.raw
played() { heard "$rec" && [[ $HEARD =~ ^1:0\.\.([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -ge 44100 ]; }

start_xvfb
start_pulse
# The drive the environment names is left aside for the image given.
record_start "$rec"
PLAYER_ARGS=("$WORK/album.cue")
start_player -u SDL_AUDIODRIVER MCI_CDAUDIO_DEVICE="$WORK/broken.cue"
wait_for 10 played || fail "tonequill album.cue: no second of track 1 from its first frame; heard: ${HEARD:-nothing}"
[ "$(all_windows)" = "\"$TITLE\" " ] || fail "windows up while the disc plays: $(all_windows)"
desk_heard=$HEARD
stop_player
record_stop

record_start "$rec.mini"
rec=$rec.mini
MINI_ARGS=("$WORK/album.cue")
start_mini
wait_for 10 played || fail "PipquillProject album.cue: no second of track 1 from its first frame; heard: ${HEARD:-nothing}"
stop_player
record_stop

PLAYER_ARGS=("$WORK/broken.cue")
start_player -u SDL_AUDIODRIVER -u MCI_CDAUDIO_DEVICE
wait_for 30 window_count ERROR 1 || fail "no ERROR box for an image that cannot be played; windows up: $(all_windows)"
expected="tonequill: $WORK/broken.cue: track 1's file \"gone.bin\" cannot be found"
grep -qxF "$expected" "$WORK/player.log" || fail "standard error does not say why; it holds: $(cat "$WORK/player.log")"
close_box "$(visible_windows ERROR)" Return
stop_player

pass "desk heard $desk_heard, mini heard $HEARD; a broken image said: $expected"
