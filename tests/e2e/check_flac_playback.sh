#!/usr/bin/env bash
# Playing a FLAC file: the WAV button's dialog hides it under its "Audio Wave File" filter; after
# the filter is switched to "All Files" with the dialog's own "Show:" menu, the file shows in the
# list, is chosen, and plays with Play through the libpulse output (as on a desktop) into a null sink whose
# monitor is recorded. FLAC is lossless: the recording must hold every sample of the tone the file
# was made from (a WAV twin written byte by byte from the same samples), unchanged and in order,
# followed by silence only. The clock shows "00:00" again at the end of the file, and Exit
# afterwards ends the program with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

seconds=2
tool pcmtool
pcm=$TOOL
# The FLAC file alone in a folder, where the dialog opens (the player's working folder): the list
# tells at once whether the filter lets it through.
mkdir -p "$WORK/media"
"$pcm" write "$WORK/media/tone.flac" "$seconds" || fail "could not write the FLAC file"
"$pcm" write "$WORK/tone.wav" "$seconds" || fail "could not write the WAV twin"

start_xvfb
start_pulse
record_start "$WORK/recording.raw"
cd "$WORK/media"
start_player -u SDL_AUDIODRIVER

remember_clock

# FLTK's chooser lists the folder's entries in rows 17 pixels apart from 50 pixels below its top,
# "../" first; the text is dark on white. list_row_lit N: how many pixels of row N are not white.
list_row_lit() {
    local white
    shot "$WORK/dialog.png"
    white=$(count_colour "$WORK/dialog.png" $((DIALOG[0] + 20)) $((DIALOG[1] + 50 + 17 * ($1 - 1))) 180 14 255,255,255)
    echo $((180 * 14 - white))
}
parent_listed() { [ "$(list_row_lit 1)" -gt 10 ]; }
flac_listed() { [ "$(list_row_lit 2)" -gt 10 ]; }

# The dialog's "Show:" menu: a click on it pops the filters up with the current one highlighted;
# the next one down is "All Files".
show_all_files() {
    read -r -a DIALOG <<<"$(geometry "$1")"
    wait_for 10 parent_listed || fail "the WAV dialog's file list never showed its first row (../)"
    ! flac_listed || fail "the WAV dialog lists a file under its WAV filter in a folder that holds only tone.flac"
    pointer_to $((DIALOG[0] + 175)) $((DIALOG[1] + 27))
    xdotool click 1
    wait_for 10 menu_up || fail "a click on the dialog's Show: choice popped no menu up"
    xdotool key Down Return
    wait_for 10 flac_listed || fail "after choosing All Files the dialog still lists no tone.flac"
    wait_for 10 eval '! menu_up' || fail "the Show: menu stayed up after Return"
}

open_wav "$WORK/media/tone.flac" show_all_files
click_client 131 76
played_at=$(date +%s%N)
wait_for 5 clock_moved || fail "the clock did not move while the file played"
wait_for $((seconds + 5)) clock_is_start || fail "the clock did not go back to 00:00 at the end of the file"

end_playing_and_exit "$played_at" "$seconds"

# Every sample must come back unchanged; short gaps where a loaded machine let the output run dry
# are tolerated up to 100 ms in all, as for WAV.
verdict=$("$pcm" match "$WORK/recording.raw" "$WORK/tone.wav" 100) || fail "recording: $(echo $verdict)"

pass "All Files showed tone.flac; recording: $verdict"
