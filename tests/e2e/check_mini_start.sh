#!/usr/bin/env bash
# The mini player's start with a disc in the drive (a disc image named by MCI_CDAUDIO_DEVICE): no
# message box shows, before or with the window; the window is one top-level window titled after
# the application, of fixed size, with its corner at 305,320 and a 170 x 22 client area inside its
# 3-pixel frame; in it the six picture buttons, 25 pixels wide from client x 0, and the bare strip
# from x 150 to the right edge. Of the media layer's libraries only the CD device's are loaded:
# no sound output, no other device and no paranoia (an image is read as it is) before a play.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

write_disc "$WORK/disc.cue" 2 1
start_xvfb
start_pulse
watch_maps
start_mini MCI_CDAUDIO_DEVICE="$WORK/disc.cue"

map_sync
shown=$(mapped_windows | tr '\n' ' ')
[ "$shown" = "$MAIN_WIN " ] ||
    fail "windows mapped during the start: $shown(the player's is $MAIN_WIN); windows up: $(all_windows)"

read -r x y w h <<<"$(geometry "$MAIN_WIN")"
[ "$x,$y ${w}x$h" = "$MINI_X,$MINI_Y ${MINI_W}x$MINI_H" ] ||
    fail "window at $x,$y size ${w}x$h; expected $MINI_X,$MINI_Y size ${MINI_W}x$MINI_H (client area 170x22)"
info=$(xwininfo -children -id "$MAIN_WIN")
grep -q 'Parent window id: .*(the root window)' <<<"$info" || fail "the window is not a top-level window"
grep -q 'Override Redirect State: no' <<<"$(xwininfo -id "$MAIN_WIN")" || fail "the window is override-redirect"
props=$(xprop -id "$MAIN_WIN")
grep -q "^WM_NAME([A-Z0-9_]*) = \"$MINI_TITLE\"\$" <<<"$props" ||
    fail "WM_NAME is not \"$MINI_TITLE\": $(grep '^WM_NAME' <<<"$props" || echo missing)"
grep -q "program specified minimum size: $MINI_W by $MINI_H" <<<"$props" &&
    grep -q "program specified maximum size: $MINI_W by $MINI_H" <<<"$props" ||
    fail "the window does not keep its size fixed: $(grep -A4 WM_NORMAL_HINTS <<<"$props" | tr -s ' \n\t' ' ')"

# The client area: each button has a white left edge and a black right edge (at client x 25k and
# 25k + 24, halfway down); the strip from x 150 to 169 is bare button face from top to bottom.
shot "$WORK/start.png"
read -r cx cy <<<"$(client_to_screen 0 0)"
for k in 0 1 2 3 4 5; do
    left=$(pixel "$WORK/start.png" $((cx + 25 * k)) $((cy + 11)))
    right=$(pixel "$WORK/start.png" $((cx + 25 * k + 24)) $((cy + 11)))
    [ "$left,$right" = "255,255,255,0,0,0" ] ||
        fail "button $((k + 1)) of 6: left edge $left, right edge $right at client x $((25 * k)) and $((25 * k + 24)); expected white and black"
done
bare=$(count_colour "$WORK/start.png" $((cx + 150)) "$cy" 20 22 192,192,192)
[ "$bare" -eq $((20 * 22)) ] || fail "the strip at client x 150-169 is not bare: $bare of $((20 * 22)) pixels are button face"

loaded=$(awk '$6 ~ /\.so/ { sub(".*/", "", $6); print $6 }' "/proc/$PLAYER_PID/maps" | sort -u)
grep -q '^libcdio\.so' <<<"$loaded" && grep -q '^libmcicdaudio\.so$' <<<"$loaded" ||
    fail "the CD device's libraries are not loaded: $(tr '\n' ' ' <<<"$loaded")"
unwanted=$(grep -E '^lib(pulse|SDL2|sndfile|fluidsynth|cdio_paranoia|cdio_cdda|mci(pulse|sdl|waveaudio|sequencer|cdparanoia))' <<<"$loaded" || true)
[ -z "$unwanted" ] || fail "loaded before anything plays: $(tr '\n' ' ' <<<"$unwanted")"

map_sync
shown=$(mapped_windows | tr '\n' ' ')
[ "$shown" = "$MAIN_WIN " ] || fail "windows mapped since the start: $shown; windows up: $(all_windows)"
stop_player

pass "no box; one fixed ${w}x$h top-level window at $x,$y titled \"$MINI_TITLE\", six buttons and a bare strip in its 170x22 client area; no audio library loaded"
