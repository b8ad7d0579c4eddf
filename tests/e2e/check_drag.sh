#!/usr/bin/env bash
# Dragging: pressing the left button on a side strip or on the frame and moving the mouse moves
# the window by exactly the mouse's movement; pressing on the grey panel or the display does not.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_xvfb
start_player

# drag CLIENT_X CLIENT_Y DX DY: left-button drag from a client point (negative: on the frame) by
# DX, DY in four steps, as a hand would.
drag() {
    local sx sy i
    read -r sx sy <<<"$(client_to_screen "$1" "$2")"
    pointer_to "$sx" "$sy"
    xdotool mousedown 1
    for i in 1 2 3 4; do
        pointer_to $((sx + $3 * i / 4)) $((sy + $4 * i / 4))
    done
    xdotool mouseup 1
}
at() { [ "$(geometry "$MAIN_WIN" | cut -d' ' -f1-2)" = "$1 $2" ]; }

# where | client x | client y | dx | dy | moves the window
while IFS='|' read -r where cx cy dx dy moves; do
    read -r x0 y0 _ <<<"$(geometry "$MAIN_WIN")"
    drag "$cx" "$cy" "$dx" "$dy"
    if [ "$moves" = yes ]; then
        wait_for 5 at $((x0 + dx)) $((y0 + dy)) ||
            fail "drag by $dx,$dy on the $where left the window at $(geometry "$MAIN_WIN" | cut -d' ' -f1-2 | tr ' ' ,); expected $((x0 + dx)),$((y0 + dy))"
    else
        # A drag that must not move the window: a strip drag of 5,5 that follows it is handled after
        # it, so the window ends up 5,5 from where it was only if the first drag moved nothing.
        drag 7 45 5 5
        wait_for 5 at $((x0 + 5)) $((y0 + 5)) ||
            fail "drag by $dx,$dy on the $where moved the window: it went from $x0,$y0 to $(geometry "$MAIN_WIN" | cut -d' ' -f1-2 | tr ' ' ,) (a 5,5 strip drag followed)"
    fi
done <<'DRAGS'
left side strip|7|45|37|23|yes
right side strip|632|80|-50|31|yes
frame, top edge|300|-2|20|-15|yes
frame, left edge|-2|50|-30|-40|yes
grey panel|40|40|30|20|no
display|480|30|-25|18|no
DRAGS

pass "strips and frame drag the window by the mouse's exact offset; panel and display do not; now at $(geometry "$MAIN_WIN" | cut -d' ' -f1-2 | tr ' ' ,)"
