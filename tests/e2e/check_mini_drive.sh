#!/usr/bin/env bash
# The mini player on a CD drive as the kernel presents one (the drive stand-in, preloaded), started
# with the drive empty: its window shows, then the "No disc" box; a disc put in 3 s later spins up
# for a second and is read (its media controls, on a private session bus, then name its first
# track), and Play plays it from its first frame through the private sound server; Next goes on to
# track 2.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

standin_disc "$WORK/scenario" 3 2 -- "out 0" "in 3000" "spinup 1000"
rec=$WORK/recording.raw
play=37 next=112 # the middles of the buttons, client x, at client y 11

start_xvfb
start_pulse
start_session_bus
record_start "$rec"
launch_mini "${STANDIN_ENV[@]}"
wait_for 30 window_count ERROR 1 || fail "no \"No disc\" box for the empty drive; windows: $(all_windows)"
box=$(visible_windows ERROR)
close_box "$box" Return
wait_for 30 window_count "$MINI_TITLE" 1 || fail "the mini player's window did not show after the box"
MAIN_WIN=$(visible_windows "$MINI_TITLE")
wait_for 15 says pipquill "Track 1" metadata title || fail "the disc put in was not read: $(ctl pipquill metadata title 2>&1)"
click_client $play 11
track_heard() { heard "$rec" && [[ $HEARD == *"$1:"* ]]; }
wait_for 15 track_heard 1 || fail "Play: track 1 was not heard; heard: ${HEARD:-nothing}"
[[ $HEARD == "1:0.."* ]] || fail "the disc did not play from its first frame: $HEARD"
click_client $next 11
wait_for 10 track_heard 2 || fail "Next: track 2 was not heard; heard: $HEARD"
record_stop
pass "an empty drive said so; the disc put in later played from its first frame, Next went on; heard: $HEARD"
