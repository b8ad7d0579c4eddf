#!/usr/bin/env bash
# The player's window: where it opens and how big it is, that it is one ordinary top-level window
# of fixed size named after the application, and that a task bar would list it under that name.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_xvfb
start_player

read -r x y w h <<<"$(geometry "$MAIN_WIN")"
[ "$x,$y ${w}x$h" = "$WIN_X,$WIN_Y ${WIN_W}x$WIN_H" ] ||
    fail "window at $x,$y size ${w}x$h; expected $WIN_X,$WIN_Y size ${WIN_W}x$WIN_H"
window_count "$TITLE" 1 || fail "$(visible_windows "$TITLE" | grep -c .) windows titled $TITLE; expected one"

info=$(xwininfo -id "$MAIN_WIN")
grep -q 'Override Redirect State: no' <<<"$info" ||
    fail "the window is override-redirect: window managers and task bars never see it"
grep -q 'Parent window id: .*(the root window)' <<<"$(xwininfo -children -id "$MAIN_WIN")" ||
    fail "the window is not a top-level window"

props=$(xprop -id "$MAIN_WIN")
for name in WM_NAME _NET_WM_NAME; do
    grep -q "^$name([A-Z0-9_]*) = \"$TITLE\"\$" <<<"$props" ||
        fail "$name is not \"$TITLE\": $(grep "^$name" <<<"$props" || echo missing)"
done
grep -q 'program specified minimum size: 646 by 96' <<<"$props" &&
    grep -q 'program specified maximum size: 646 by 96' <<<"$props" ||
    fail "the window does not keep its size fixed at 646x96: $(grep -A4 WM_NORMAL_HINTS <<<"$props" | tr -s ' \n\t' ' ')"
# Task bars leave out windows that are transient for another and those of special types.
! grep -q '^WM_TRANSIENT_FOR' <<<"$props" || fail "the window is transient for another: task bars leave it out"
type=$(grep '^_NET_WM_WINDOW_TYPE' <<<"$props" || true)
[ -z "$type" ] || grep -q '_NET_WM_WINDOW_TYPE_NORMAL' <<<"$type" || fail "window type is not normal: $type"
stop_player

# A caption-less window starts out marked "skip task bar"; the program must ask the window manager
# to take that mark off once the window shows. A stand-in window manager applies the request.
start_taskbar_wm
start_player
skip_taskbar_cleared() { ! xprop -id "$MAIN_WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }
wait_for 5 skip_taskbar_cleared ||
    fail "the window stays out of the task bar: $(xprop -id "$MAIN_WIN" _NET_WM_STATE)"
read -r x y w h <<<"$(geometry "$MAIN_WIN")"
[ "$x,$y ${w}x$h" = "$WIN_X,$WIN_Y ${WIN_W}x$WIN_H" ] ||
    fail "under a window manager the window is at $x,$y size ${w}x$h"

pass "one ${w}x$h top-level window at $x,$y titled \"$TITLE\", fixed size, listed in the task bar"
