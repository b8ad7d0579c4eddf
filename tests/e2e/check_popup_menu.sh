#!/usr/bin/env bash
# The mini player's pop-up menu: a right click on the bare strip of its window, on an enabled button
# and on a disabled one each opens the menu with its corner at the pointer, Escape closes it, and
# the access letter x chooses Exit, which ends the program. The drive is a disc image that is not
# there: the player starts with an empty drive (its "No disc" box is answered first).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

PROGRAM=$BUILD_DIR/miniplayer/PipquillProject
TITLE=pipquill
MINI_W=176 MINI_H=28 # 170 x 22 inside the 3-pixel frame

# mini_window: the id of the player's mapped window (its message boxes share its title).
mini_window() {
    local w
    for w in $(visible_windows "$TITLE"); do
        [ "$(geometry "$w" | cut -d' ' -f3-)" = "$MINI_W $MINI_H" ] && echo "$w" && return 0
    done
    return 1
}

# answer_no_disc_box: presses Return in the "No disc in CD-ROM drive" box.
answer_no_disc_box() {
    local box
    wait_for 30 window_count ERROR 1 || fail "no \"No disc\" box came up; windows: $(all_windows "${MAIN_WIN:-}")"
    box=$(visible_windows ERROR)
    xdotool windowfocus --sync "$box" key Return
    wait_for 5 window_count ERROR 0 || fail "Return did not close the \"No disc\" box"
}

# menu_at X Y: a pop-up window (override-redirect, mapped) has its top-left corner at X,Y.
menu_at() {
    local w
    for w in $(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ \(has no name\)/ { print $1 }'); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xwininfo -id "$w" | grep -q 'Map State: IsViewable' || continue
        [ "$(geometry "$w" | cut -d' ' -f1-2)" = "$1 $2" ] && return 0
    done
    return 1
}

menu_closed() { ! menu_up; }

# right_click_client X Y: right-clicks at a client point and sets MENU_X, MENU_Y to the pointer.
right_click_client() {
    read -r MENU_X MENU_Y <<<"$(client_to_screen "$1" "$2")"
    pointer_to "$MENU_X" "$MENU_Y"
    xdotool click 3
}

start_xvfb
env MCI_CDAUDIO_DEVICE="$WORK/no-disc.cue" SDL_AUDIODRIVER=dummy "$PROGRAM" >"$WORK/player.log" 2>&1 &
PLAYER_PID=$!
started "$PLAYER_PID"
answer_no_disc_box
wait_for 10 mini_window || fail "the player's ${MINI_W}x$MINI_H window did not appear; windows: $(all_windows "${MAIN_WIN:-}")"
MAIN_WIN=$(mini_window)

# Back (0), Play (25) are enabled, Pause (50) and Stop (75) disabled while nothing plays; the
# buttons end at 150, the form's own strip runs on to 170.
for place in "strip 160" "Play 37" "Pause 62"; do
    read -r what x <<<"$place"
    right_click_client "$x" 11
    wait_for 5 menu_at "$MENU_X" "$MENU_Y" ||
        fail "a right click on $what opened no menu at the pointer ($MENU_X,$MENU_Y)"
    xdotool key Escape
    wait_for 5 menu_closed || fail "Escape left the menu open (opened on $what)"
done

right_click_client 87 11
wait_for 5 menu_at "$MENU_X" "$MENU_Y" || fail "a right click on the disabled Stop button opened no menu"
xdotool key x
wait_player_exit 5
[ "$PLAYER_RC" -eq 0 ] || fail "the player ended with status $PLAYER_RC after Exit"

pass "right clicks on the strip, an enabled and a disabled button open the menu at the pointer; x chooses Exit"
