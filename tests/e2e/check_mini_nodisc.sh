#!/usr/bin/env bash
# The mini player started on an empty drive: MCI_CDAUDIO_DEVICE names a disc image that is not
# there yet. Before its window shows, a message box captioned "ERROR" says "No disc in CD-ROM
# drive." and "Insert disc and press Play again" on two lines; the window stays unmapped while the
# box is up and shows once OK (Return) closes it. Then the image is written (a disc goes in), and
# Play sounds it from track 1's first frame through a real sound server (recorded from a null
# sink's monitor), with no box.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

cue=$WORK/later.cue
rec=$WORK/recording.raw
start_xvfb
start_pulse
record_start "$rec"
watch_maps
launch_mini MCI_CDAUDIO_DEVICE="$cue"

wait_for 30 window_count ERROR 1 ||
    fail "no box captioned ERROR within 30 s; windows up: $(all_windows); output: $(tail -3 "$WORK/player.log")"
box=$(visible_windows ERROR)
window_count "$MINI_TITLE" 0 || fail "the player's window is up together with the ERROR box"

# What the box says, line by line: caption, then text, between dashed lines.
copied=$(box_text "$box")
caption=$(awk '/^-+$/ { part++; next } part == 1' <<<"$copied")
text=$(awk '/^-+$/ { part++; next } part == 2' <<<"$copied")
[ "$caption" = ERROR ] || fail "the box's caption is \"$caption\", expected ERROR"
[ "$text" = $'No disc in CD-ROM drive.\nInsert disc and press Play again' ] ||
    fail "the box says \"$(tr '\n' '|' <<<"$text")\"; expected its two lines"

# It shows them as two lines: two bands of dark text above its OK button (a 23-pixel button with
# 12 pixels of margin under it).
read -r bx by bw bh <<<"$(geometry "$box")"
shot "$WORK/box.png"
lines=$(text_lines "$WORK/box.png" $((bx + 4)) $((by + 4)) $((bw - 8)) $((bh - 4 - 12 - 23 - 4)))
[ "$lines" -eq 2 ] || fail "the box shows $lines lines of text above its button, expected 2"

map_sync
[ "$(mapped_windows | tr '\n' ' ')" = "$box " ] ||
    fail "windows mapped before the box was answered: $(mapped_windows | tr '\n' ' ')(the box is $box)"

close_box "$box" Return
wait_for 30 window_count "$MINI_TITLE" 1 ||
    fail "the player's window did not show after the box closed; windows up: $(all_windows)"
MAIN_WIN=$(visible_windows "$MINI_TITLE")
wait_for 10 mini_painted || fail "the mini player's window never painted the strip right of its buttons"
map_sync
[ "$(map_events)" = "map $box, unmap $box, map $MAIN_WIN" ] ||
    fail "expected the box mapped, unmapped, then the window mapped; the display saw: $(map_events) (box $box, window $MAIN_WIN)"

# A disc goes in: the image is written where the drive looks, and Play sounds it.
write_disc "$cue" 2 1
played() { heard "$rec" && [[ $HEARD =~ ^1:0\.\.([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -ge 22050 ]; }
click_client 37 11
wait_for 10 played || fail "Play after the disc went in: no half second of track 1 from its first frame; heard: ${HEARD:-nothing}"
[ "$(all_windows)" = "\"$MINI_TITLE\" " ] || fail "windows up after Play: $(all_windows)"
stop_player

pass "ERROR box with its two lines before the window; window after OK; then Play: $HEARD"
