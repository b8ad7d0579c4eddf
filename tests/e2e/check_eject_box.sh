#!/usr/bin/env bash
# Eject on a fresh window: with no device open it brings up a modal message box titled with the
# application's title, with a stop icon, whose text (copied with Ctrl+C) says "No MCI device open.".
# While the box is up the window ignores clicks (its Exit button does nothing); Return and Escape
# each close the box, and afterwards the window looks exactly as before.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_xvfb
start_player SDL_AUDIODRIVER=dummy
park_pointer
shot "$WORK/before.png"
region "$WORK/before.png" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H" "$WORK/before.rgb"

window_unchanged() {
    shot "$WORK/after.png"
    region "$WORK/after.png" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H" "$WORK/after.rgb"
    cmp -s "$WORK/before.rgb" "$WORK/after.rgb"
}
clipboard_has_text() { xclip -o -selection clipboard 2>/dev/null | grep -qx 'No MCI device open\.'; }

for key in Return Escape; do
    click_client 322 76
    wait_for 5 window_count "$TITLE" 2 || fail "Eject brought up no second window titled $TITLE (closing with $key)"
    box=$(visible_windows "$TITLE" | grep -vx "$MAIN_WIN")
    read -r bx by bw bh <<<"$(geometry "$box")"

    # The stop icon: a red disc in the box's left part.
    shot "$WORK/box.png"
    red=$(count_colour "$WORK/box.png" "$bx" "$by" $((bw / 3)) "$bh" 255,0,0)
    [ "$red" -ge 100 ] || fail "no stop icon in the message box ($red red pixels in its left third)"

    # The box's text, through the clipboard. Another owner holds the clipboard first, so that what
    # is read afterwards comes from this box.
    printf 'not the box' | xclip -quiet -selection clipboard 2>/dev/null &
    started $!
    wait_for 5 bash -c "xclip -o -selection clipboard | grep -qx 'not the box'" || fail "could not take the clipboard"
    pointer_to $((bx + bw / 2)) $((by + bh / 2))
    xdotool windowfocus --sync "$box" key ctrl+c
    wait_for 5 clipboard_has_text ||
        fail "Ctrl+C in the box did not copy \"No MCI device open.\"; clipboard: $(xclip -o -selection clipboard 2>&1 | tr '\n' '|')"
    xclip -o -selection clipboard | grep -qx "$TITLE" ||
        fail "the copied text lacks the caption $TITLE: $(xclip -o -selection clipboard | tr '\n' '|')"

    # The window is disabled while the box is up: its Exit button must not end the program.
    click_client 591 17
    pointer_to $((bx + bw / 2)) $((by + bh / 2))
    xdotool windowfocus --sync "$box" key "$key"
    wait_for 5 window_count "$TITLE" 1 || fail "$key did not close the message box"
    gone "$PLAYER_PID" && fail "a click on Exit while the box was up ended the program"
    window_count "$TITLE" 1 && [ "$(visible_windows "$TITLE")" = "$MAIN_WIN" ] || fail "the main window went away"

    park_pointer
    wait_for 5 window_unchanged ||
        fail "after the box closed with $key the window differs from before in $(cmp -l "$WORK/before.rgb" "$WORK/after.rgb" | wc -l) bytes"
done

pass "box \"$TITLE\" with stop icon and text \"No MCI device open.\"; window disabled meanwhile; Return and Escape close it; window unchanged"
