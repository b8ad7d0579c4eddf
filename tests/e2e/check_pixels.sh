#!/usr/bin/env bash
# What the window looks like when it opens: black side strips, the grey panel, the black display,
# the clock "00:00" drawn large in aqua inside its label's place, and an empty status line.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_xvfb
start_player
shot "$WORK/window.png"

# name | client x | client y | colour
while IFS='|' read -r name cx cy colour; do
    read -r sx sy <<<"$(client_to_screen "$cx" "$cy")"
    got=$(pixel "$WORK/window.png" "$sx" "$sy")
    [ "$got" = "$colour" ] || fail "$name at client $cx,$cy is ($got); expected ($colour)"
done <<'POINTS'
left side strip, top|2|2|0,0,0
left side strip, bottom|14|87|0,0,0
right side strip|632|45|0,0,0
grey panel, left of the display|40|40|192,192,192
grey panel, between Eject and the source buttons|380|75|192,192,192
grey panel, right of the logo|602|45|192,192,192
display, right part|480|30|0,0,0
display, under the track labels|200|44|0,0,0
POINTS

# The clock: "00:00" in a 27-pixel font starting at client (75, 18); the digits are about 20 pixels
# tall and the first four characters lie left of the track labels at x 169. The box stops above
# the progress bar.
read -r bx by <<<"$(client_to_screen 75 18)"
read -r n left right top bottom <<<"$(colour_extent "$WORK/window.png" "$bx" "$by" 92 32 0,255,255)"
[ "$n" -ge 150 ] || fail "only $n aqua pixels in the clock's box; expected the digits of 00:00"
height=$((bottom - top + 1)) width=$((right - left + 1))
[ "$height" -ge 16 ] && [ "$height" -le 27 ] || fail "the clock's digits are $height pixels tall; expected 16 to 27"
[ "$width" -ge 60 ] || fail "the clock's text is only $width pixels wide; expected four characters or more"
[ "$left" -le 6 ] || fail "the clock's text starts $left pixels right of its label's left edge"
black=$(count_colour "$WORK/window.png" "$bx" "$by" 92 32 0,0,0)
[ "$black" -ge $((92 * 32 / 2)) ] || fail "the clock's background is not black ($black black pixels of $((92 * 32)))"

# The status line at client (337, 18) is empty when the window opens.
read -r sx sy <<<"$(client_to_screen 337 18)"
status=$(count_lit "$WORK/window.png" "$sx" "$sy" 60 14)
[ "$status" -eq 0 ] || fail "the status line shows something ($status pixels not black); expected it empty"

pass "strips and display black, panel grey; clock: $n aqua pixels, ${width}x$height at +$left,+$top; status empty"
