#!/usr/bin/env bash
# Playing a WAV file through a real sound server: the file is chosen with the WAV button's dialog
# and played with Play into a null sink whose monitor is recorded. The player runs without
# SDL_AUDIODRIVER, as on a desktop, so the sound goes through libpulse: its stream ("Playback")
# shows on the server while the file plays and is gone once it has ended.
# The recording must hold every frame of the file unchanged and in order, followed by silence only. On the way:
# the status line shows a word once playing, the clock moves while playing and shows "00:00" again
# at the end of the file, and Exit afterwards ends the program with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

seconds=2
tool pcmtool
pcm=$TOOL
"$pcm" write "$WORK/tone.wav" "$seconds"

start_xvfb
start_pulse
record_start "$WORK/recording.raw"
start_player -u SDL_AUDIODRIVER

read -r sx sy <<<"$(client_to_screen 337 18)" # the status line
remember_clock
our_stream_plays() { pactl list sink-inputs | grep -q 'media.name = "Playback"'; }
no_stream_left() { [ -z "$(pactl list short sink-inputs)" ]; }
status_shows() { shot "$WORK/now.png"; [ "$(count_lit "$WORK/now.png" "$sx" "$sy" 60 14)" -gt 20 ]; }

open_wav "$WORK/tone.wav"
click_client 131 76
played_at=$(date +%s%N)
wait_for 5 status_shows || fail "the status line stayed empty after Play"
wait_for 5 our_stream_plays || fail "no libpulse stream named Playback on the server while playing"
wait_for 5 clock_moved ||
    fail "the clock did not move while the file played"
wait_for $((seconds + 5)) clock_is_start || fail "the clock did not go back to 00:00 at the end of the file"
status_shows || fail "the status line went blank at the end of the file"
wait_for 5 no_stream_left || fail "a stream stayed on the server after the end of the file"

end_playing_and_exit "$played_at" "$seconds"

# Every frame must come back unchanged. A loaded machine may let the output run dry for a moment
# (the server then plays silence and the file continues after it); such gaps are reported, and
# tolerated up to 100 ms in all.
verdict=$("$pcm" match "$WORK/recording.raw" "$WORK/tone.wav" 100) || fail "recording: $(echo $verdict)"

pass "recording: $verdict"
