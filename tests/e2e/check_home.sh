#!/usr/bin/env bash
# The players keep no files: a session of each leaves the home as it found it, with the desktop's
# sound server running there (which keeps its own files in it, as on a desktop). The desk player
# opens the WAV button's dialog (whose toolkit keeps preferences), plays the file chosen through
# the sound server, and exits; the mini player plays a disc and exits.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

tool pcmtool
"$TOOL" write "$WORK/tone.wav" 1
write_disc "$WORK/disc.cue" 1
# Everything under the home, with each file's size and modification time.
home_now() { find "$HOME" -mindepth 1 -printf '%P %s %T@\n' | sort; }

start_xvfb
start_pulse
pactl info >/dev/null # the server's own files are in place
before=$(home_now)
start_player -u SDL_AUDIODRIVER
open_wav "$WORK/tone.wav"
click_client 131 76 # Play
our_stream_plays() { pactl list sink-inputs | grep -q 'media.name = "Playback"'; }
wait_for 5 our_stream_plays || fail "the file chosen made no stream on the sound server"
click_client 591 17 # Exit
wait_player_exit 5

MINI_ARGS=("$WORK/disc.cue")
start_mini
wait_for 5 our_stream_plays || fail "the mini player's disc made no stream on the sound server"
stop_player

changes=$(diff <(echo "$before") <(home_now) | grep '^[<>]' | tr '\n' ' ' || true)
[ -z "$changes" ] || fail "the players changed their home: $changes"
pass "a dialog, a file and a disc played; the home ($(wc -l <<<"$before") entries) stayed as it was"
