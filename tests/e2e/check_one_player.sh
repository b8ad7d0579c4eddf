#!/usr/bin/env bash
# One desk player per session: with a private session bus, a second `tonequill FILE` hands FILE to
# the running player and exits at once; the running one plays it (the media controls' metadata
# names it, and it is heard on the sound server). The player says which addresses it opens. A
# second mini player raises the running one and exits. Without a bus, each start is a player of
# its own.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

tool pcmtool
"$TOOL" write "$WORK/first.wav" 5
"$TOOL" write "$WORK/second song.wav" 5
write_disc "$WORK/disc.cue" 5

start_xvfb
start_pulse
start_session_bus
PLAYER_ARGS=("$WORK/first.wav")
start_player -u SDL_AUDIODRIVER
first=$PLAYER_PID
wait_for 10 on_bus tonequill || fail "the desk player did not come up on the session bus"
wait_for 5 says tonequill first.wav metadata title || fail "the first player does not play first.wav"
schemes=$(timeout 5 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.tonequill /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 string:SupportedUriSchemes | grep -o '"[a-z]*"' | tr '\n' ' ')
[ "$schemes" = '"file" ' ] || fail "SupportedUriSchemes is $schemes"

began=$(date +%s%N)
timeout 10 "$PROGRAM" "file://$(sed 's/ /%20/g' <<<"$WORK/second song.wav")" >"$WORK/second.log" 2>&1 ||
    fail "the second start ended with status $?: $(cat "$WORK/second.log")"
took=$((($(date +%s%N) - began) / 1000000))
wait_for 5 says tonequill "second song.wav" metadata title ||
    fail "the running player did not take the file: $(ctl tonequill metadata title 2>&1)"
says tonequill Playing status || fail "the running player is $(ctl tonequill status 2>&1) after the hand-over"
window_count "$TITLE" 1 || fail "windows titled $TITLE after the hand-over: $(all_windows)"
gone "$first" && fail "the first player ended"
stop_player

MINI_ARGS=()
start_mini MCI_CDAUDIO_DEVICE="$WORK/disc.cue"
wait_for 10 on_bus pipquill || fail "the mini player did not come up on the session bus"
timeout 10 "$MINI_PROGRAM" >"$WORK/mini2.log" 2>&1 || fail "the second mini player ended with status $?"
window_count "$MINI_TITLE" 1 || fail "windows titled $MINI_TITLE after a second start: $(all_windows)"
stop_player

pass "a second start handed its file over in $took ms and exited; the running player played it; a second mini player left one window"
