#!/usr/bin/env bash
# The mini player's transport on a disc image, heard through a real sound server: the image is the
# drive (MCI_CDAUDIO_DEVICE), the sound goes through the libpulse output (as on a desktop) into a null sink whose
# monitor is recorded, and every frame of the image says which track and frame it is, so the
# recording tells what was played in what order.
#   Play          sounds track 1 from its first frame, and nothing before it;
#   Pause, Play   the sound stops, then goes on at the frame where it stopped: no frame again,
#                 none skipped;
#   Stop, Play    the sound stops, then starts again at track 1's first frame and plays the disc
#                 to its end: all of track 1, then all of track 2, frame for frame.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
need_mini

# Track 1 long enough that the pause and the stop both fall inside it, even on a loaded machine.
write_disc "$WORK/disc.cue" 5 1
# The table of contents in frames: track 1's and track 2's lengths.
track1=$(awk '$1 == 1 { print $3 * 588 }' "$WORK/toc.txt")
track2=$(awk '$1 == 2 { print $3 * 588 }' "$WORK/toc.txt")
rec=$WORK/recording.raw
play=37 pause=62 stop=87 # the middles of the buttons, client x, at client y 11
stopped=13230            # frames of silence (0.3 s) that show the sound has stopped
skip_limit=0             # frames a pause may lose: the output is stopped exactly where it was heard
dry_limit=4410           # frames (0.1 s) of silence a loaded machine may put between frames in all

start_xvfb
start_pulse
record_start "$rec"
start_mini MCI_CDAUDIO_DEVICE="$WORK/disc.cue"

# segments: sets SEG to the segments heard so far (see heard in lib.sh) and HEARD to their text.
segments() {
    heard "$rec"
    SEG=()
    [ -z "$HEARD" ] || mapfile -t SEG < <(sed 's/ | /\n/g' <<<"$HEARD")
}
# heard_run N FIRST MIN: segment N (from 1) is there, is the last one, and is one run of track 1
# from frame FIRST ("" for any) at least MIN frames long; sets RUN_FIRST and RUN_END.
heard_run() {
    segments
    [ "${#SEG[@]}" -eq "$1" ] && [[ ${SEG[$1 - 1]} =~ ^1:([0-9]+)\.\.([0-9]+)$ ]] || return 1
    RUN_FIRST=${BASH_REMATCH[1]} RUN_END=${BASH_REMATCH[2]}
    [ -z "$2" ] || [ "$RUN_FIRST" -eq "$2" ] || return 1
    [ $((RUN_END - RUN_FIRST)) -ge "$3" ]
}
sound_stopped() { segments && silent_tail "$rec" "$stopped"; }

click_client $play 11
wait_for 10 heard_run 1 0 44100 ||
    fail "Play: the recording does not hold a second of track 1 from its first frame; heard: ${HEARD:-nothing}"

click_client $pause 11
wait_for 5 sound_stopped || fail "Pause: the sound did not stop; heard: $HEARD"
heard_run 1 0 0 || fail "Pause: the recording holds more than the first run: $HEARD"
paused_at=$RUN_END

click_client $play 11
wait_for 10 heard_run 2 "" 22050 ||
    fail "Play after Pause: no half second of track 1 followed the pause; heard: ${HEARD:-nothing}"
resumed_at=$RUN_FIRST
[ "$resumed_at" -ge "$paused_at" ] ||
    fail "Play after Pause went on at frame $resumed_at of track 1, before frame $paused_at where it paused: $HEARD"
[ $((resumed_at - paused_at)) -le "$skip_limit" ] ||
    fail "Play after Pause skipped $((resumed_at - paused_at)) frames of track 1 (from $paused_at to $resumed_at): $HEARD"

click_client $stop 11
wait_for 5 sound_stopped || fail "Stop: the sound did not stop; heard: $HEARD"

whole_disc="1:0..$track1, 2:0..$track2"
played_to_end() { segments && [ "${#SEG[@]}" -eq 3 ] && [ "${SEG[2]}" = "$whole_disc" ] && sound_stopped; }
click_client $play 11
wait_for 15 played_to_end ||
    fail "Play after Stop: expected the whole disc from track 1's first frame ($whole_disc) after two runs; heard: $HEARD"
record_stop

# The whole recording, read once more: three segments and nothing else, the gaps inside them short.
segments
[ "${#SEG[@]}" -eq 3 ] || fail "the recording holds ${#SEG[@]} segments, expected 3: $HEARD"
[[ $HEARD != *"?"* ]] || fail "the recording holds frames that come from no track: $HEARD"
[ "$DRY_FRAMES" -le "$dry_limit" ] ||
    fail "the output ran dry for $DRY_FRAMES frames in all (more than $dry_limit): $HEARD"

pass "heard: $HEARD; the pause skipped $((resumed_at - paused_at)) frames; dry $DRY_FRAMES frames"
