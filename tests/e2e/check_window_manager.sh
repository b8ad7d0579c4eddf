#!/usr/bin/env bash
# Both players under a real window manager (openbox), as a person meets them: the window takes the
# keyboard focus when it starts (Space then presses the focused Eject button), and every window of
# a player (its form, its message boxes, its open dialog) carries the program's own class and its
# icon. A message box asks for neither minimise nor maximise; openbox offers minimise on every
# dialog whatever a window asks, and minimising the box must not leave the player hidden.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

# window_of_program WINDOW CLASS: the window carries WM_CLASS "CLASS", "Class" and a 32x32 icon.
window_of_program() {
    local props
    props=$(xprop -id "$1" WM_CLASS _NET_WM_ICON | head -2)
    grep -qx "WM_CLASS(STRING) = \"$2\", \"${2^}\"" <<<"$props" ||
        fail "window $1 ($(xdotool getwindowname "$1")) has $(head -1 <<<"$props"), expected the class $2"
    grep -q 'Icon (32 x 32)' <<<"$props" || fail "window $1 ($(xdotool getwindowname "$1")) has no 32x32 icon"
}
focused_on() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
both_shown() { ! window_unmapped "$1" && ! window_unmapped "$2"; }

start_xvfb
start_openbox
start_player SDL_AUDIODRIVER=dummy
wait_for 5 focused_on "$MAIN_WIN" || fail "the desk player did not take the focus at start (focus on $(xdotool getwindowfocus))"
xdotool key space
wait_for 5 window_count "$TITLE" 2 || fail "Space at start brought up no box: the Eject button had no focus"
box=$(visible_windows "$TITLE" | grep -vx "$MAIN_WIN")
window_of_program "$MAIN_WIN" tonequill
window_of_program "$box" tonequill

# The box's frame: move and close only (_MOTIF_WM_HINTS without the "all but" bit, minimise (8)
# and maximise (16)).
read -r flags functions <<<"$(xprop -id "$box" _MOTIF_WM_HINTS | sed -n 's/.* = \(0x[0-9a-f]*\), \(0x[0-9a-f]*\),.*/\1 \2/p')"
[ -n "$functions" ] && ((flags & 1 && !(functions & (1 | 8 | 16)))) ||
    fail "the box asks for more than move and close: $(xprop -id "$box" _MOTIF_WM_HINTS)"
xdotool windowminimize "$box"
sleep 0.5
wait_for 5 both_shown "$MAIN_WIN" "$box" || fail "after minimising the box, the player or the box stayed hidden"
close_box "$box" Return

click_client 445 72
wait_for 30 window_count 'Open Wave File' 1 || fail "the WAV button opened no dialog"
dialog=$(visible_windows 'Open Wave File')
window_of_program "$dialog" tonequill
xdotool windowfocus --sync "$dialog" key Escape
wait_for 5 window_count 'Open Wave File' 0 || fail "Escape did not close the open dialog"
stop_player

# The mini player on an empty drive: its start-up box, then its window.
launch_mini SDL_AUDIODRIVER=dummy MCI_CDAUDIO_DEVICE="$WORK/none.cue"
wait_for 30 window_count ERROR 1 || fail "the mini player showed no ERROR box on an empty drive: $(all_windows)"
box=$(visible_windows ERROR)
window_of_program "$box" pipquill
close_box "$box" Return
wait_for 30 window_count "$MINI_TITLE" 1 || fail "the mini player's window did not show after its box"
MAIN_WIN=$(visible_windows "$MINI_TITLE")
window_of_program "$MAIN_WIN" pipquill
wait_for 5 focused_on "$MAIN_WIN" || fail "the mini player did not take the focus (focus on $(xdotool getwindowfocus))"

pass "both players take the focus at start; form, boxes and dialog carry their program's class and icon; a minimised box brings the player back"
