#!/usr/bin/env bash
# The mini player on a disc image kept as most people archive their CDs: a cue sheet over one FLAC
# file (a WAVE FILE line). Play plays the disc through the libpulse output into the private
# server's null sink, and the recording holds every frame of both tracks, in order and unchanged:
# the FLAC file is decoded bit-exact, and its tracks start where the sheet's indexes say.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

write_disc "$WORK/album.cue" --flac 2 1
[ -f "$WORK/album.flac" ] && [ ! -e "$WORK/album.bin" ] || fail "disctool wrote no FLAC image"
track1=$(awk '$1 == 1 { print $3 * 588 }' "$WORK/toc.txt")
track2=$(awk '$1 == 2 { print $3 * 588 }' "$WORK/toc.txt")
whole_disc="1:0..$track1, 2:0..$track2"
rec=$WORK/recording.raw

start_xvfb
start_pulse
record_start "$rec"
start_mini MCI_CDAUDIO_DEVICE="$WORK/album.cue"

played_whole() { heard "$rec" && [ "$HEARD" = "$whole_disc" ] && silent_tail "$rec" 13230; }
click_client 37 11
wait_for 15 played_whole || fail "Play: expected the whole disc ($whole_disc); heard: ${HEARD:-nothing}"
grep -q 'libmcicdflac\.so' "/proc/$PLAYER_PID/maps" || fail "the FLAC file was not read through the FLAC module"
record_stop
pass "heard: $HEARD, bit-exact from the FLAC file; dry $DRY_FRAMES frames"
