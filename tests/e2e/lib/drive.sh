# The CD drive stand-in (tests/drivestandin): a player started with it preloaded sees /dev/sr-test0
# as a CD drive whose disc and behaviour a scenario gives. Sourced by lib.sh.

STANDIN=$BUILD_DIR/tests/drivestandin/libdrivestandin.so
STANDIN_DEVICE=/dev/sr-test0

# standin_disc SCENARIO SECONDS... [-- LINES...]: writes a disc of audio tracks of those lengths
# (write_disc) and a scenario over it with any further lines; sets STANDIN_ENV to what a player is
# started with (launch_mini, start_player take VAR=value words).
standin_disc() {
    local scenario=$1 lines=() seconds=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do seconds+=("$1") && shift; done
    [ $# -eq 0 ] || { shift && lines=("$@"); }
    [ -f "$STANDIN" ] || fail "no drive stand-in at $STANDIN: build the project first (scripts/build.sh)"
    write_disc "$WORK/standin.cue" "${seconds[@]}"
    {
        echo "image $WORK/standin.bin"
        echo "tracks $(awk '$1 ~ /^[0-9]+$/ { printf "%s ", $2 }' "$WORK/toc.txt")"
        printf '%s\n' "${lines[@]}"
    } >"$scenario"
    rm -f "$WORK/standin.cue" # the player reads the drive, not the image
    STANDIN_ENV=(LD_PRELOAD="$STANDIN" DRIVESTANDIN_DEVICE="$STANDIN_DEVICE" DRIVESTANDIN_SCENARIO="$scenario"
                 MCI_CDAUDIO_DEVICE="$STANDIN_DEVICE")
}
