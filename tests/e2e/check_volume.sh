#!/usr/bin/env bash
# The desktop's media controls set the player's volume: `playerctl volume 0.5` while a file plays
# turns the player's stream on the sound server to half (read with pactl), the next play's stream
# starts at that volume, and a mixer turning the stream on the server is what the controls read
# back. Rate takes 1.0 only.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

tool pcmtool
"$TOOL" write "$WORK/tone.wav" 8

start_xvfb
start_pulse
start_session_bus
PLAYER_ARGS=("$WORK/tone.wav")
start_player -u SDL_AUDIODRIVER
wait_for 10 on_bus tonequill || fail "the desk player did not come up on the session bus"
# stream_volume: the volume of the player's stream on the server, in percent of the first channel.
stream_volume() { pactl list sink-inputs | awk '/media.name = "Playback"/ { found = 1 } /^[[:space:]]*Volume:/ { v = $5 } END { if (found) print v }' | tr -d %; }
stream_at() { [ "$(stream_volume)" = "$1" ]; }
wait_for 5 stream_at 100 || fail "the stream started at $(stream_volume)%, not 100%"

ctl tonequill volume 0.5
wait_for 5 stream_at 50 || fail "volume 0.5 left the stream at $(stream_volume)%"
says tonequill 0.500000 volume || fail "the controls read $(ctl tonequill volume) after setting 0.5"

index=$(pactl list short sink-inputs | awk 'NR == 1 { print $1 }')
pactl set-sink-input-volume "$index" 25%
wait_for 5 says tonequill 0.250000 volume || fail "a mixer's 25% read back as $(ctl tonequill volume)"

click_client 160 76 # Pause, then Play: the new stream keeps the volume
click_client 131 76
wait_for 5 stream_at 25 || fail "the next play's stream is at $(stream_volume)%, not 25%"

out=$(timeout 5 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.tonequill /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Set string:org.mpris.MediaPlayer2.Player string:Rate variant:double:2.0 2>&1) &&
    fail "Rate 2.0 was taken: $out"
timeout 5 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.tonequill /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Set string:org.mpris.MediaPlayer2.Player string:Rate variant:double:1.0 >/dev/null ||
    fail "Rate 1.0 was refused"
stop_player
pass "volume 0.5 set the stream to 50%; a mixer's 25% read back; the next play kept it; Rate takes 1.0 only"
