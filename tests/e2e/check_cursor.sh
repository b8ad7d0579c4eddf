#!/usr/bin/env bash
# The form's own cursor: over the side strips the pointing hand of the program's "SCOPE" picture
# (32 x 32, hot spot at the top-left corner); over the panel and its buttons the standard arrow.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

tool cursorprobe
start_xvfb
start_player

cursor_at() {
    local p
    read -r -a p <<<"$(client_to_screen "$1" "$2")"
    pointer_to "${p[0]}" "${p[1]}"
    sleep 0.3
    "$TOOL"
}

# name | client x | client y
while IFS='|' read -r name cx cy; do
    got=$(cursor_at "$cx" "$cy")
    case "$got" in
        "32x32 hot 0,0 "*) ;;
        *) fail "over the $name the cursor is $got; expected the 32x32 hand with its hot spot at 0,0" ;;
    esac
    hand=$got
done <<'STRIPS'
left side strip|7|45
right side strip|632|20
STRIPS

# name | client x | client y
while IFS='|' read -r name cx cy; do
    got=$(cursor_at "$cx" "$cy")
    [ "$got" != "$hand" ] || fail "over the $name the cursor is still the hand ($got)"
done <<'ARROWS'
grey panel|40|40
black display|480|30
Eject button|322|76
ARROWS

pass "hand ($hand) over both strips; the arrow over the panel, the display and a button"
