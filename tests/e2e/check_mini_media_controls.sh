#!/usr/bin/env bash
# The mini player on the desktop's media controls (MPRIS on a private session bus, driven with
# playerctl), on a disc image whose cue sheet carries CD-TEXT: metadata gives the track's title,
# the disc's title as the album and its performer; `play` plays the disc through the private
# server; `next` goes on to track 2 and then 3, whose titles the metadata follows (track 3 has
# none: "Track 3"); `pause` stops the sound where it is, as the Pause button does, and reads as
# Paused with the position kept; a Play sent without expecting a reply (as key bindings send it)
# plays on; the disc played to its end reads as Stopped.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

write_disc "$WORK/album.cue" 3 3 3
sed -i -e '1i PERFORMER "The Quill Band"' -e '1i TITLE "Caf\xc3\xa9 Sessions"' \
    -e '/TRACK 01/a\    TITLE "First Light"' -e '/TRACK 02/a\    TITLE "Second Wind"' "$WORK/album.cue"
rec=$WORK/recording.raw

start_xvfb
start_pulse
pulse_pid=${STARTED[-1]}
start_session_bus
record_start "$rec"
start_mini MCI_CDAUDIO_DEVICE="$WORK/album.cue"
wait_for 10 on_bus pipquill || fail "the mini player did not come up on the session bus"

wait_for 5 says pipquill "First Light" metadata title || fail "title of track 1: $(ctl pipquill metadata title 2>&1)"
says pipquill "Café Sessions" metadata album || fail "album: $(ctl pipquill metadata album 2>&1)"
says pipquill "The Quill Band" metadata artist || fail "artist: $(ctl pipquill metadata artist 2>&1)"
says pipquill Stopped status || fail "status before play: $(ctl pipquill status 2>&1)"

ctl pipquill play
wait_for 5 says pipquill Playing status || fail "playerctl play: status $(ctl pipquill status 2>&1)"
track_heard() { heard "$rec" && [[ $HEARD == *"$1:"* ]]; }
wait_for 10 track_heard 1 || fail "playerctl play: track 1 was not heard; heard: ${HEARD:-nothing}"

ctl pipquill next
wait_for 5 says pipquill "Second Wind" metadata title || fail "after next: title $(ctl pipquill metadata title 2>&1)"
says pipquill 2 metadata xesam:trackNumber || fail "after next: track number $(ctl pipquill metadata xesam:trackNumber 2>&1)"
wait_for 10 track_heard 2 || fail "playerctl next: track 2 was not heard; heard: ${HEARD:-nothing}"
ctl pipquill next
wait_for 5 says pipquill "Track 3" metadata title || fail "a track without a title: $(ctl pipquill metadata title 2>&1)"
wait_for 10 track_heard 3 || fail "playerctl next: track 3 was not heard; heard: ${HEARD:-nothing}"

ctl pipquill pause
wait_for 5 says pipquill Paused status || fail "playerctl pause: status $(ctl pipquill status 2>&1)"
wait_for 10 silent_tail "$rec" 13230 || fail "playerctl pause: the sound did not stop"
kept=$(ctl pipquill position 2>/dev/null)
awk -v p="${kept:-0}" 'BEGIN { exit !(p > 0) }' || fail "the position after pause is not kept: ${kept:-none}"

call pipquill Play || fail "dbus-send could not send Play"
wait_for 5 says pipquill Playing status || fail "a Play that expects no reply did nothing: $(ctl pipquill status 2>&1)"
wait_for 10 says pipquill Stopped status || fail "at the disc's end: status $(ctl pipquill status 2>&1)"
record_stop

# The sound server gone for good while the disc plays: two seconds on, the run ends, the controls
# say Stopped and a box says why.
ctl pipquill play
wait_for 5 says pipquill Playing status || fail "play after the end: status $(ctl pipquill status 2>&1)"
kill "$pulse_pid"
wait_for 10 says pipquill Stopped status || fail "the server gone: status $(ctl pipquill status 2>&1)"
wait_for 5 window_count pipquill 1 || fail "no box said why the disc stopped"
why=$(box_text "$(visible_windows pipquill)")
[[ $why == *"No audio output is available."* ]] || fail "the box after the server went: $why"
pass "titles from the cue sheet's CD-TEXT; play, next and pause drove the disc; Paused at $kept s; a no-reply Play played; Stopped at the end and with the server gone; heard: $HEARD"
