#!/usr/bin/env bash
# The desk player on the desktop's media controls: MPRIS on a private session bus, driven with
# playerctl. A WAV file chosen with the WAV button is played by `playerctl play`: every frame is
# heard, the status word shows and Play is disabled, and status and metadata answer. `pause` and
# Next act as the buttons do (Next is disabled for a file: a call of it changes nothing), and the status word
# each command leaves is the one a click on its button leaves. Quit ends the player as Exit does.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

seconds=2
tool pcmtool
pcm=$TOOL
"$pcm" write "$WORK/tone.wav" "$seconds"

start_xvfb
start_pulse
start_session_bus
record_start "$WORK/recording.raw"
start_player -u SDL_AUDIODRIVER
wait_for 10 on_bus tonequill || fail "the desk player did not come up on the session bus"

read -r sx sy <<<"$(client_to_screen 272 8)"  # the status word
read -r px py <<<"$(client_to_screen 94 64)"  # the Play button
# look NAME: keeps the status word and the Play button as they are now, as NAME.status, NAME.play.
look() {
    shot "$WORK/look.png"
    region "$WORK/look.png" "$sx" "$sy" 100 14 "$WORK/$1.status"
    region "$WORK/look.png" "$px" "$py" 44 25 "$WORK/$1.play"
}
same() { cmp -s "$WORK/$1.$3" "$WORK/$2.$3"; }
# looks_like NAME: the window looks now as it did at NAME.
looks_like() { look now && same now "$1" status && same now "$1" play; }
status_lit() { shot "$WORK/now.png"; [ "$(count_lit "$WORK/now.png" "$sx" "$sy" 100 14)" -gt 20 ]; }

open_wav "$WORK/tone.wav"
look chosen
says tonequill Stopped status || fail "status after choosing a file: $(ctl tonequill status 2>&1)"
says tonequill tone.wav metadata title || fail "metadata title: $(ctl tonequill metadata title 2>&1)"

ctl tonequill play
played_at=$(date +%s%N)
wait_for 5 status_lit || fail "playerctl play: the status word did not show"
look playing
same playing chosen play && fail "playerctl play: the Play button was not disabled"
says tonequill Playing status || fail "status while playing: $(ctl tonequill status 2>&1)"
length=$(ctl tonequill metadata mpris:length)
[ "$length" = $((seconds * 1000000)) ] || fail "metadata length: $length, expected $((seconds * 1000000))"
wait_for $((seconds + 5)) says tonequill Stopped status || fail "the file did not end: $(ctl tonequill status 2>&1)"
until [ $(($(date +%s%N) - played_at)) -gt $(((seconds + 1) * 1000000000)) ]; do sleep 0.1; done
record_stop
verdict=$("$pcm" match "$WORK/recording.raw" "$WORK/tone.wav" 100) || fail "recording: $(echo $verdict)"

ctl tonequill play
wait_for 5 says tonequill Playing status || fail "a second play did not start the file again"
ctl tonequill pause
wait_for 5 says tonequill Paused status || fail "playerctl pause: status $(ctl tonequill status 2>&1)"
wait_for 5 looks_like chosen && fail "playerctl pause left the status word as it was before any play"
look paused
same paused chosen play || fail "playerctl pause: the Play button is not enabled again"
[ "$(property tonequill CanGoNext)" = "boolean false" ] || fail "CanGoNext: $(property tonequill CanGoNext)"
call tonequill Next # Next is disabled for a file: the call does nothing
sleep 0.3           # nothing to wait for
looks_like paused || fail "Next changed the window, with the Next button disabled"
says tonequill Paused status || fail "Next changed the status to $(ctl tonequill status 2>&1)"

# The words the buttons leave are the words the commands left.
click_client 116 76 # Play
wait_for 5 looks_like playing || fail "the status word after clicking Play differs from after playerctl play"
click_client 160 76 # Pause
wait_for 5 looks_like paused || fail "the status word after clicking Pause differs from after playerctl pause"

dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.tonequill /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Quit
wait_player_exit 5
[ "$PLAYER_RC" -eq 0 ] || fail "Quit ended the player with status $PLAYER_RC"
pass "playerctl play and pause, and Next, drove the window as its buttons do; heard: $verdict; Quit ended it"
