#!/usr/bin/env bash
# A file named on the command line (`tonequill FILE`, as a file manager opens it) plays at start as
# if chosen in its dialog: every frame reaches the sound server, and the clock runs. A file that
# cannot be opened brings up the same box as from the dialog, and the player stays.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

seconds=2
tool pcmtool
pcm=$TOOL
"$pcm" write "$WORK/tone.wav" "$seconds"
printf 'not a sound' >"$WORK/broken.wav"

start_xvfb
start_pulse
record_start "$WORK/recording.raw"
PLAYER_ARGS=("$WORK/tone.wav")
start_player -u SDL_AUDIODRIVER
played_at=$(date +%s%N)
read -r sx sy <<<"$(client_to_screen 337 18)" # the status line
status_shows() { shot "$WORK/now.png"; [ "$(count_lit "$WORK/now.png" "$sx" "$sy" 60 14)" -gt 20 ]; }
wait_for 5 status_shows || fail "the status line stayed empty: the file given did not play"
end_playing_and_exit "$played_at" "$seconds"
verdict=$("$pcm" match "$WORK/recording.raw" "$WORK/tone.wav" 100) || fail "recording: $(echo $verdict)"

PLAYER_ARGS=("$WORK/broken.wav")
start_player -u SDL_AUDIODRIVER
box_up() { [ -n "$(visible_windows Error)" ]; }
wait_for 10 box_up || fail "no box for a file that cannot be opened; windows up: $(all_windows "${MAIN_WIN:-}")"
[ "$(box_text "$(visible_windows Error)" | awk '/^-+$/ { part++; next } part == 2')" = "Error opening file" ] ||
    fail "the box does not say \"Error opening file\""
close_box "$(visible_windows Error)" Return
gone "$PLAYER_PID" && fail "the player ended after the box"
window_count "$TITLE" 1 || fail "the player's window went away after the box"
pass "the file given played: $verdict; a broken one gave \"Error opening file\" and the player stayed"
