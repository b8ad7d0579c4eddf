#!/usr/bin/env bash
# Playing a MIDI file through a real sound server: a dense 3-second piece is chosen with the MIDI
# button's dialog and played to its end with Play, rendered with the system's General MIDI
# SoundFont and sent through the libpulse output (as on a desktop) into a null sink whose monitor is recorded.
# The recording must sound for the piece's length and be loud enough to be music. On the way: Play
# turns disabled and Pause and Stop enabled while it plays; the progress bar fills from the left
# and is full at the end; then the clock shows "00:00" again, Play is enabled and Pause and Stop
# disabled as before Play; and Exit afterwards ends the program with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

seconds=3
tool midtool
"$TOOL" write "$WORK/piece.mid" "$seconds" 4 || fail "could not write the MIDI file"
tool pcmtool
pcm=$TOOL

start_xvfb
start_pulse
record_start "$WORK/recording.raw"
start_player -u SDL_AUDIODRIVER

# grab: a screenshot of the window's client area (640 x 90) to now.png, so that the boxes below are
# in client coordinates; much cheaper to take and read than the whole screen, so the bar is seen
# often while the piece plays.
grab() {
    local o
    read -r -a o <<<"$(client_to_screen 0 0)"
    import -window root -crop "640x90+${o[0]}+${o[1]}" +repage "$WORK/now.png"
}
clock_at_start() {
    region "$WORK/now.png" 75 18 92 32 "$WORK/clock-now.rgb"
    cmp -s "$WORK/clock-start.rgb" "$WORK/clock-now.rgb"
}
# A transport button's glyph is drawn black when the button is enabled and grey with a white edge
# when it is disabled: glyph_black X counts the black pixels inside the border of the button at
# client X (44 x 25, at y 64), in a box that leaves out the focus frame's dots.
glyph_black() { count_colour "$WORK/now.png" $(($1 + 6)) $((64 + 6)) 32 13 0,0,0; }
enabled() { [ "$(glyph_black "$1")" -gt 10 ]; }
disabled() { [ "$(glyph_black "$1")" -eq 0 ]; }
play=109 pause=153 stop=197
# The progress bar is at client 75,50, 430 x 11; its blocks are navy and, with the bar full, reach
# 4 pixels short of its right edge. bar_state sets BAR to "count left right top bottom" of its navy
# pixels in now.png.
full_right=425
bar_state() { read -r -a BAR <<<"$(colour_extent "$WORK/now.png" 75 50 430 11 0,0,128)"; }

grab
region "$WORK/now.png" 75 18 92 32 "$WORK/clock-start.rgb"

open_midi "$WORK/piece.mid"
grab
enabled $play && disabled $pause && disabled $stop ||
    fail "after the file opened, the Play, Pause and Stop glyphs have $(glyph_black $play), $(glyph_black $pause), $(glyph_black $stop) black pixels; expected only Play enabled"

playing() { grab && disabled $play && enabled $pause && enabled $stop; }

# While the piece plays: counts the screenshots that show the bar part-filled (blocks from its left
# end, short of its right end) and remembers the widest, until the window shows the end of the file
# (the clock back at "00:00" and Play enabled).
partial=0 partial_right=0
ended_watching_bar() {
    grab
    bar_state
    if [ "${BAR[0]}" -gt 0 ] && [ "${BAR[1]}" -eq 2 ] && [ "${BAR[2]}" -lt "$full_right" ]; then
        partial=$((partial + 1))
        [ "${BAR[2]}" -le "$partial_right" ] || partial_right=${BAR[2]}
        cp "$WORK/now.png" "$WORK/bar-part.png"
    fi
    clock_at_start && enabled $play
}

click_client 131 76
played_at=$(date +%s%N)
wait_for 5 playing || fail "Play did not turn disabled with Pause and Stop enabled after Play"
wait_for $((seconds + 10)) ended_watching_bar ||
    fail "the window did not show the end of the file (clock 00:00, Play enabled) within $((seconds + 10)) s"
ended_at=$(date +%s%N)
cp "$WORK/now.png" "$WORK/end.png"
[ "$partial" -gt 0 ] || fail "the progress bar was never seen part-filled while the piece played"
bar_state
[ "${BAR[0]}" -gt 0 ] && [ "${BAR[1]}" -eq 2 ] && [ "${BAR[2]}" -eq "$full_right" ] ||
    fail "the progress bar is not full at the end: navy pixels ${BAR[*]} (count left right top bottom)"
disabled $pause || fail "Pause is not disabled again at the end of the file"
disabled $stop || fail "Stop is not disabled again at the end of the file"
took_ms=$(((ended_at - played_at) / 1000000))
[ "$took_ms" -ge $((seconds * 1000 - 300)) ] ||
    fail "the window showed the end of the file $took_ms ms after Play; the piece lasts $seconds s"

end_playing_and_exit "$played_at" "$seconds"

# The piece never pauses, so the recording must sound for its length (its last note is cut at the
# end, and its first starts at once); short gaps where a loaded machine let the output run dry are
# tolerated up to 100 ms in all.
verdict=$("$pcm" sound "$WORK/recording.raw" $((seconds * 1000 - 50)) $((seconds * 1000 + 50)) 100) ||
    fail "recording: $(echo $verdict)"

pass "bar seen part-filled $partial times (to x $partial_right), full at the end after $took_ms ms; recording: $verdict"
