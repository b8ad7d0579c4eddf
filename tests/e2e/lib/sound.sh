# The private sound server and the recorder of its null sink. Sourced by lib.sh.

# Starts a private PulseAudio with one null sink "t" (44.1 kHz stereo, no rewinds) on a socket in
# the check's folder, and exports PULSE_SERVER for the programs started afterwards.
start_pulse() {
    local dir=$WORK/pulse
    mkdir -p "$dir"
    pulseaudio --daemonize=no --system=false --exit-idle-time=-1 --use-pid-file=false -n \
        --load="module-null-sink sink_name=t rate=44100 channels=2 norewinds=1" \
        --load="module-native-protocol-unix socket=$dir/pulse.sock auth-anonymous=1" \
        >"$dir/server.log" 2>&1 &
    started $!
    export PULSE_SERVER=unix:$dir/pulse.sock
    wait_for 10 pactl info || fail "the private PulseAudio server did not start: $(tail -2 "$dir/server.log")"
}

# record_start FILE: records the null sink's monitor as raw s16le stereo; waits until the recording
# stream runs. Sets RECORDER_PID.
record_start() {
    parec -d t.monitor --format=s16le --rate=44100 --channels=2 --raw >"$1" 2>"$WORK/parec.log" &
    RECORDER_PID=$!
    started "$RECORDER_PID"
    wait_for 10 recording || fail "parec did not start recording: $(cat "$WORK/parec.log")"
}

recording() { [ -n "$(pactl list short source-outputs 2>/dev/null)" ]; }

record_stop() {
    kill -TERM "$RECORDER_PID" 2>/dev/null || true
    wait "$RECORDER_PID" 2>/dev/null || true
    forget "$RECORDER_PID"
}
