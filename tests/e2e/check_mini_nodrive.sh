#!/usr/bin/env bash
# The mini player started without a drive: MCI_CDAUDIO_DEVICE names a plain text file, so the CD
# device cannot be opened while the form is read. The exception display shows the error in a box
# captioned with the application's title, "pipquill", and no other window; after OK (Return) the
# program ends with exit status 0 without ever mapping its window.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

printf 'a shopping list, not a CD drive\n' >"$WORK/notes.txt"
no_disc_text='No disc in CD-ROM drive.'
start_xvfb
start_pulse
watch_maps
launch_mini MCI_CDAUDIO_DEVICE="$WORK/notes.txt"

wait_for 30 some_window_up || fail "no window within 30 s; program output: $(tail -3 "$WORK/player.log")"
map_sync
[ "$(all_windows)" = "\"$MINI_TITLE\" " ] || fail "windows up: $(all_windows); expected one box titled $MINI_TITLE"
box=$(visible_windows "$MINI_TITLE")
[ "$(mapped_windows | tr '\n' ' ')" = "$box " ] || fail "windows mapped: $(mapped_windows | tr '\n' ' ')(the box is $box)"
read -r bx by bw bh <<<"$(geometry "$box")"
[ "$bx,$by ${bw}x$bh" != "$MINI_X,$MINI_Y ${MINI_W}x$MINI_H" ] || fail "the window titled $MINI_TITLE is the player's window, not a box"

copied=$(box_text "$box")
caption=$(awk '/^-+$/ { part++; next } part == 1' <<<"$copied")
text=$(awk '/^-+$/ { part++; next } part == 2' <<<"$copied")
[ "$caption" = "$MINI_TITLE" ] || fail "the box's caption is \"$caption\", expected $MINI_TITLE"
[ -n "$text" ] || fail "the box says nothing"
grep -qi 'drive' <<<"$text" || fail "the box's text does not speak of the drive: \"$text\""
[[ $text != *"$no_disc_text"* ]] || fail "the box is the no-disc box, not the error: \"$text\""

close_box "$box" Return
wait_player_exit 5
[ "$PLAYER_RC" -eq 0 ] || fail "after OK the program ended with status $PLAYER_RC"
map_sync
[ "$(mapped_windows | tr '\n' ' ')" = "$box " ] ||
    fail "windows mapped before the program ended: $(mapped_windows | tr '\n' ' ')(the box was $box)"

pass "box \"$caption\": \"$text\"; after OK the program ended with status 0, no other window ever mapped"
