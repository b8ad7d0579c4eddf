#!/usr/bin/env bash
# The desk player on a CD drive as the kernel presents one (the drive stand-in, preloaded): the CD
# button reads the drive's disc, which spins up for a second; Play plays it through paranoia and the
# private sound server, across the boundary of tracks 1 and 2 frame for frame; Next goes on to track
# 3; Eject opens the drive's tray and the sound stops.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

standin_disc "$WORK/scenario" 2 2 3 -- "spinup 1000"
rec=$WORK/recording.raw
cd_button=487 play=131 next=263 eject=322 # client x of the buttons' middles: y 72 for CD, 76 for the rest

start_xvfb
start_pulse
record_start "$rec"
start_player -u SDL_AUDIODRIVER "${STANDIN_ENV[@]}"

click_client $cd_button 72
wait_for 5 window_count "$TITLE" 1 || fail "a box came up after the CD button"
click_client $play 76
track_heard() { heard "$rec" && [[ $HEARD == *"$1:"* ]]; }
wait_for 15 track_heard 2 || fail "Play: track 2 was not heard; heard: ${HEARD:-nothing}"
[[ $HEARD == "1:0..88200, 2:"* ]] || fail "the disc did not play from its start across into track 2: $HEARD"

click_client $next 76
wait_for 10 track_heard 3 || fail "Next: track 3 was not heard; heard: $HEARD"
click_client $eject 76
wait_for 10 silent_tail "$rec" 13230 || fail "Eject: the sound did not stop"
record_stop
pass "read after a 1 s spin-up, played through paranoia; Next and Eject drove the drive; heard: $HEARD"
