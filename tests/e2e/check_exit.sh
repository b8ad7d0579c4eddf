#!/usr/bin/env bash
# Ending the program: Escape on the window does not close it; the Exit button ends the program with
# exit status 0, both on a fresh window and while a WAV file is playing (the open device is closed
# as the window goes, and its playing thread must not hold the exit up).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_xvfb
tool pcmtool
pcm=$TOOL
"$pcm" write "$WORK/tone.wav" 5

# Ends the program with the Exit button; the window must go and the status must be 0.
exit_by_button() {
    click_client 591 17
    wait_player_exit 5
    [ "$PLAYER_RC" -eq 0 ] || fail "$1: Exit ended the program with status $PLAYER_RC; output: $(tail -3 "$WORK/player.log")"
    window_count "$TITLE" 0 || fail "$1: the window is still mapped after the program ended"
}

# Fresh window. Escape goes to the window under the pointer (no window manager: focus follows the
# pointer). The Eject button's message box afterwards shows that the program is still there and
# has handled the key.
start_player SDL_AUDIODRIVER=dummy
read -r sx sy <<<"$(client_to_screen 7 45)"
pointer_to "$sx" "$sy"
xdotool key Escape
click_client 322 76
wait_for 5 window_count "$TITLE" 2 || fail "after Escape the program no longer answers (no message box from Eject)"
window_count "$TITLE" 2 || fail "Escape closed the window"
box=$(visible_windows "$TITLE" | grep -vx "$MAIN_WIN")
pointer_to 640 512
xdotool windowfocus --sync "$box" key Return
wait_for 5 window_count "$TITLE" 1 || fail "the message box did not close on Return"
exit_by_button "fresh window"

# While playing: Exit ends the program at once, with status 0.
start_player SDL_AUDIODRIVER=dummy
open_wav "$WORK/tone.wav"
click_client 131 76
read -r sx sy <<<"$(client_to_screen 337 18)"
status_shows() { shot "$WORK/playing.png"; [ "$(count_lit "$WORK/playing.png" "$sx" "$sy" 60 14)" -gt 20 ]; }
wait_for 5 status_shows || fail "the status line stayed empty after Play"
exit_by_button "while playing"

pass "Escape leaves the window; Exit ends the program with status 0, fresh and while playing"
