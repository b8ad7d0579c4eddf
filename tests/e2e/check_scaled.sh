#!/usr/bin/env bash
# A high-density screen (Xft.dpi 192 in the X resources, as a desktop of twice the usual density
# announces it): both players come up at twice their size, at twice their places, and work there:
# the desk player's drag strip moves it by the mouse's exact offset, and its Pause and Play buttons,
# clicked at their doubled places, stop the file's stream on the sound server and start it again.
# The mini player's window is twice its size too. Screenshots of both are left in the check's
# artifacts folder when it fails, and in E2E_SHOTS when that names a folder.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini
command -v xrdb >/dev/null || fail "xrdb is not installed (scripts/setup.sh installs x11-xserver-utils)"

SCREEN_W=1920 SCREEN_H=1200
tool pcmtool
"$TOOL" write "$WORK/tone.wav" 20
write_disc "$WORK/disc.cue" 2

start_xvfb
printf 'Xft.dpi:\t192\n' | xrdb -nocpp -merge
start_pulse

# scaled_point X Y: the screen point of a point of the main window's client area given in the form
# description's pixels, at twice the density (the frame is 3 of them).
scaled_point() {
    local g
    read -r -a g <<<"$(geometry "$MAIN_WIN")"
    echo "$((g[0] + 2 * (3 + $1))) $((g[1] + 2 * (3 + $2)))"
}
click_scaled() {
    local p
    read -r -a p <<<"$(scaled_point "$1" "$2")"
    pointer_to "${p[0]}" "${p[1]}"
    xdotool click 1
}
our_stream() { pactl list short sink-inputs | grep -q .; }
no_stream() { ! our_stream; }

env -u SDL_AUDIODRIVER "$PROGRAM" "$WORK/tone.wav" >"$WORK/player.log" 2>&1 &
PLAYER_PID=$!
started "$PLAYER_PID"
wait_for 30 window_count "$TITLE" 1 || fail "no desk window; output: $(tail -3 "$WORK/player.log")"
MAIN_WIN=$(visible_windows "$TITLE")
read -r x y w h <<<"$(geometry "$MAIN_WIN")"
[ "$x $y $w $h" = "232 406 1292 192" ] || fail "the desk window is at $x,$y, $w x $h: expected 232,406, 1292 x 192"
wait_for 10 our_stream || fail "the file given made no stream on the sound server"
[ -z "${E2E_SHOTS:-}" ] || shot "$E2E_SHOTS/desk-192dpi.png"

click_scaled 160 76 # Pause
wait_for 5 no_stream || fail "Pause clicked at its doubled place left the stream playing"
click_scaled 131 76 # Play
wait_for 5 our_stream || fail "Play clicked at its doubled place made no stream"

read -r -a from <<<"$(scaled_point 3 40)" # the left black strip
pointer_to "${from[0]}" "${from[1]}"
xdotool mousedown 1
pointer_to $((from[0] + 60)) $((from[1] + 40))
xdotool mouseup 1
moved() { [ "$(geometry "$MAIN_WIN" | cut -d' ' -f1,2)" = "$((x + 60)) $((y + 40))" ]; }
wait_for 5 moved || fail "dragging the strip by 60,40 left the window at $(geometry "$MAIN_WIN")"
stop_player

MINI_ARGS=("$WORK/disc.cue")
launch_mini SDL_AUDIODRIVER=dummy
wait_for 30 window_count "$MINI_TITLE" 1 || fail "no mini window; output: $(tail -3 "$WORK/player.log")"
MAIN_WIN=$(visible_windows "$MINI_TITLE")
read -r mx my mw mh <<<"$(geometry "$MAIN_WIN")"
[ "$mw $mh" = "352 56" ] || fail "the mini window is $mw x $mh: expected 352 x 56"
[ -z "${E2E_SHOTS:-}" ] || shot "$E2E_SHOTS/mini-192dpi.png"
stop_player
pass "at Xft.dpi 192 the desk window is 1292 x 192 at 232,406 and plays, pauses and drags; the mini window is 352 x 56"
