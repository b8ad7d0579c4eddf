#!/usr/bin/env bash
# Builds the benchmarks and runs them on a private virtual display and a private PulseAudio server
# with a null sink, then prints the figures next to their targets. A figure over its target is
# reported, never treated as a failure: the exit status is 0 unless something could not run.
#
#   bench/run.sh                      BENCH_RUNS=9 (startup runs), BENCH_PLAY_RUNS=7 (20 s plays;
#                                     BENCH_WAV_RUNS=9 for the WAV file's),
#                                     BENCH_MIDI_RUNS=5 (MIDI renders), BENCH_LATENCY_RUNS=15
#   BENCH_ONLY=midi bench/run.sh      only some parts: a comma list of startup, wav, midi, cd, images, mini,
#                                     desk, control, drive, firstsound
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs=${BENCH_RUNS:-9}
play_runs=${BENCH_PLAY_RUNS:-7}
midi_runs=${BENCH_MIDI_RUNS:-5}
latency_runs=${BENCH_LATENCY_RUNS:-15}
control_runs=${BENCH_CONTROL_RUNS:-20}
restart_runs=${BENCH_RESTART_RUNS:-5}
only=${BENCH_ONLY:-}
for part in ${only//,/ }; do
    case $part in startup | wav | midi | cd | images | mini | desk | control | drive | firstsound) ;; *) echo "BENCH_ONLY: unknown part '$part' (startup, wav, midi, cd, images, mini, desk, control, drive, firstsound)" >&2 && exit 2 ;; esac
done

bash scripts/build.sh bench >/dev/null
source tests/e2e/lib.sh build
bin=$BUILD_DIR/bench

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# median_of LIST: the median of a space-separated list of figures.
median_of() { tr ' ' '\n' <<<"$1" | grep . | median; }
maximum() { sort -g | tail -1; }
verdict() { awk -v ok="$1" 'BEGIN { print ok ? "ok" : "OVER TARGET" }'; }
# want PART: the part is to run (BENCH_ONLY is empty or names it).
want() { [ -z "$only" ] || [[ ",$only," == *",$1,"* ]]; }

want startup || want mini || want desk || want drive || want firstsound && start_xvfb
want wav || want midi || want cd || want images || want mini || want desk || want control || want drive || want firstsound &&
    start_pulse && pulse_pid=${STARTED[-1]}
# The media layer plays through libpulse by itself when a sound server answers (SDL_AUDIODRIVER
# unset), as on a desktop; SDL's PulseAudio output is measured beside it for reference.
unset SDL_AUDIODRIVER

# --- start-up: exec to window mapped, and peak resident memory -------------------------------------
# startup_against_floor NAME TIME_RATIO EXTRA_KB PROGRAM FLOOR_ARGS...: PROGRAM against the bare
# floor window (floor_window FLOOR_ARGS), median of $runs runs. Run 0 warms the file cache and is
# not counted; the two take turns so that drift in the machine's load touches both alike.
startup_against_floor() {
    local name=$1 ratio=$2 extra_kb=$3 program=$4 run side ms status
    shift 4
    local floor=("$bin/floor_window" "$@") cmd
    local -A times=([program]="" [floor]="") peaks=([program]="" [floor]="")
    for ((run = 0; run <= runs; run++)); do
        for side in program floor; do
            if [ "$side" = program ]; then cmd=("$program"); else cmd=("${floor[@]}"); fi
            read -r _ ms _ status _ <<<"$("$bin/startup_probe" -- "${cmd[@]}")" || fail "$side: no window or did not close: $ms $status"
            [ "$status" = 0 ] || fail "$side ended with status $status when asked to close its window"
            "$bin/startup_probe" -- /usr/bin/time -f %M -o "$WORK/rss" "${cmd[@]}" >/dev/null || fail "$side under time: no window"
            [ "$run" -gt 0 ] || continue
            times[$side]+="$ms "
            peaks[$side]+="$(tail -1 "$WORK/rss") "
        done
    done
    local t_prog t_floor m_prog m_floor
    t_prog=$(median_of "${times[program]}") t_floor=$(median_of "${times[floor]}")
    m_prog=$(median_of "${peaks[program]}") m_floor=$(median_of "${peaks[floor]}")
    printf '  time to window   %s %6.1f ms   floor %6.1f ms   ratio %.2f   target <= %.2f   %s\n' \
        "$name" "$t_prog" "$t_floor" "$(awk -v a="$t_prog" -v b="$t_floor" 'BEGIN { print a / b }')" "$ratio" \
        "$(verdict "$(awk -v a="$t_prog" -v b="$t_floor" -v r="$ratio" 'BEGIN { print a <= r * b }')")"
    printf '  peak memory      %s %6.1f MB   floor %6.1f MB   extra %.1f MB   target <= %d MB   %s\n' \
        "$name" "$(awk -v k="$m_prog" 'BEGIN { print k / 1024 }')" "$(awk -v k="$m_floor" 'BEGIN { print k / 1024 }')" \
        "$(awk -v a="$m_prog" -v b="$m_floor" 'BEGIN { print (a - b) / 1024 }')" "$((extra_kb / 1024))" \
        "$(verdict "$(awk -v a="$m_prog" -v b="$m_floor" -v e="$extra_kb" 'BEGIN { print a - b <= e }')")"
    echo "  runs (ms)  $name: ${times[program]}"
    echo "             floor: ${times[floor]}"
}

if want startup; then
    echo "Start-up, median of $runs runs (exec to window mapped; peak RSS by /usr/bin/time -f %M)"
    startup_against_floor tonequill 1.3 4096 "$PROGRAM"
fi

# --- playback: processor time of a 20 s file, and the delay to the first frame --------------------
if want wav; then
    "$TOOLS_DIR/pcmtool" write "$WORK/tone20.wav" 20
    cpu_mci="" cpu_paplay="" wall_mci="" wall_paplay=""
    for ((run = 1; run <= ${BENCH_WAV_RUNS:-9}; run++)); do
        read -r _ cpu _ _ _ _ _ wall _ _ _ status <<<"$("$bin/cputime" "$bin/mci_run" play "$WORK/tone20.wav")"
        [ "$status" = 0 ] || fail "mci_run play failed (status $status)"
        cpu_mci+="$cpu " wall_mci+="$wall "
        read -r _ cpu _ _ _ _ _ wall _ _ _ status <<<"$("$bin/cputime" paplay -d t "$WORK/tone20.wav")"
        [ "$status" = 0 ] || fail "paplay failed (status $status)"
        cpu_paplay+="$cpu " wall_paplay+="$wall "
    done
    c_mci=$(median_of "$cpu_mci")
    c_paplay=$(median_of "$cpu_paplay")
    latencies=$("$bin/mci_play" latency "$WORK/tone20.wav" "$latency_runs") || fail "latency run failed"
    lat=$(awk '/^median_ms/ { print $2 }' <<<"$latencies")
    first=$("$bin/mci_play" first-sample "$WORK/tone20.wav" 20) || fail "first-sample run failed"
    first_median=$(awk '/^median_ms/ { print $2 }' <<<"$first")
    first_worst=$(awk '/^median_ms/ { print $4 }' <<<"$first")
    read -r _ sdl_cpu _ <<<"$(SDL_AUDIODRIVER=pulseaudio "$bin/cputime" "$bin/mci_run" play "$WORK/tone20.wav")"

    echo "Playback of a 20 s 44.1 kHz stereo WAV into the null sink, ${BENCH_WAV_RUNS:-9} runs (CPU = user + system)"
    printf '  CPU, median      mci %.3f s   paplay %.3f s   ratio %.2f   target <= 0.90   %s\n' \
        "$c_mci" "$c_paplay" "$(awk -v a="$c_mci" -v b="$c_paplay" 'BEGIN { print a / b }')" \
        "$(verdict "$(awk -v a="$c_mci" -v b="$c_paplay" 'BEGIN { print a <= 0.9 * b }')")"
    # The worst run shows the spikes of system time that a median hides.
    w_mci=$(tr ' ' '\n' <<<"$cpu_mci" | grep . | maximum) w_paplay=$(tr ' ' '\n' <<<"$cpu_paplay" | grep . | maximum)
    printf '  CPU, worst run   mci %.3f s   paplay %.3f s   ratio %.2f   target <= 1.20   %s\n' \
        "$w_mci" "$w_paplay" "$(awk -v a="$w_mci" -v b="$w_paplay" 'BEGIN { print a / b }')" \
        "$(verdict "$(awk -v a="$w_mci" -v b="$w_paplay" 'BEGIN { print a <= 1.2 * b }')")"
    echo "  runs: mci cpu ${cpu_mci}s, wall ${wall_mci}s; paplay cpu ${cpu_paplay}s, wall ${wall_paplay}s"
    printf '  play to first frame taken by the output: median %.1f ms   target <= 30 ms   %s\n' "$lat" \
        "$(verdict "$(awk -v a="$lat" 'BEGIN { print a <= 30 }')")"
    echo "  runs (ms): $(head -1 <<<"$latencies")"
    printf '  play to first sample back from the sink monitor, 20 plays: median %.1f ms, worst %.1f ms   target: worst <= 30 ms   %s\n' \
        "$first_median" "$first_worst" "$(verdict "$(awk -v a="$first_worst" 'BEGIN { print a <= 30 }')")"
    echo "  for reference, SDL's PulseAudio output: CPU ${sdl_cpu} s"
fi

# --- MIDI: processor time to render a dense 20 s piece, and the delay to the first frame ------------
if want midi; then
    soundfont=${MCI_SOUNDFONT:-/usr/share/sounds/sf2/default-GM.sf2}
    [ -f "$soundfont" ] || fail "no SoundFont at $soundfont (set MCI_SOUNDFONT)"
    command -v fluidsynth >/dev/null || fail "no fluidsynth command line (Debian package fluidsynth, in scripts/setup.sh)"
    # Equal tails. FluidSynth's file player renders on after the last event until no voice sounds, then
    # 2 s more for the reverb (every release would ring out: 46 s in all for this piece). With All Sound
    # Off on every channel at the piece's end it renders the 20 s and those 2 s (22.005 s: whole blocks
    # of 64 frames). The media layer stops at the end of track: its file has the same hush and its end
    # of track 2 s later, so it renders the same 22 s, the last 2 s silence and reverb.
    "$TOOLS_DIR/midtool" write "$WORK/dense20.mid" 20 16 --hush
    "$TOOLS_DIR/midtool" write "$WORK/dense20-tail.mid" 20 16 --hush=2
    # mci_render DELAY: cputime's line for the media layer playing the piece into SDL's disk output,
    # which writes to /dev/null and pauses DELAY ms after each buffer (0: not at all).
    mci_render() {
        "$bin/cputime" env SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY="$1" SDL_DISKAUDIOFILE=/dev/null \
            MCI_SOUNDFONT="$soundfont" "$bin/mci_run" play "$WORK/dense20-tail.mid" 2>/dev/null
    }
    declare -A cpu_of wall_of
    # Run 0 warms the file cache and is not counted; the three take turns.
    for ((run = 0; run <= midi_runs; run++)); do
        for who in paced fluidsynth unpaced; do
            case $who in
            unpaced) line=$(mci_render 0) ;;
            paced) line=$(mci_render 1) ;;
            fluidsynth) line=$("$bin/cputime" fluidsynth -q -ni -F /dev/null -r 44100 "$soundfont" "$WORK/dense20.mid" \
                2>/dev/null | tail -1) ;;
            esac || true
            read -r _ cpu _ _ _ _ _ wall _ _ _ status <<<"$line"
            [ "${status:-}" = 0 ] || fail "$who: the render failed (${line:-no output})"
            [ "$run" -eq 0 ] || cpu_of[$who]+="$cpu " wall_of[$who]+="$wall "
        done
    done
    c_unpaced=$(median_of "${cpu_of[unpaced]}")
    c_paced=$(median_of "${cpu_of[paced]}")
    c_fluid=$(median_of "${cpu_of[fluidsynth]}")
    latencies=$(MCI_SOUNDFONT="$soundfont" "$bin/mci_play" latency "$WORK/dense20.mid" "$latency_runs") ||
        fail "latency run on the MIDI file failed"
    lat=$(awk '/^median_ms/ { print $2 }' <<<"$latencies")
    worst=$(head -1 <<<"$latencies" | tr ' ' '\n' | grep . | maximum)

    echo "MIDI: a dense 20 s piece, 16 channels, All Sound Off at its end and 2 s of tail (22 s rendered by each),"
    echo "  SoundFont $(readlink -f "$soundfont"), 44.1 kHz; rendered as fast as possible, median of $midi_runs runs"
    echo "  (CPU = user + system)"
    printf '  CPU, disk output 1 ms/buffer mci %.3f s   fluidsynth -F %.3f s   ratio %.2f   target <= 1.0    %s\n' \
        "$c_paced" "$c_fluid" "$(awk -v a="$c_paced" -v b="$c_fluid" 'BEGIN { print a / b }')" \
        "$(verdict "$(awk -v a="$c_paced" -v b="$c_fluid" 'BEGIN { print a <= b }')")"
    printf '  for reference, unpaced       mci %.3f s   (SDL'"'"'s disk output writes silence in a loop while the ring is empty)\n' \
        "$c_unpaced"
    echo "  runs: mci 1 ms/buffer cpu ${cpu_of[paced]}s, wall ${wall_of[paced]}s"
    echo "        fluidsynth cpu ${cpu_of[fluidsynth]}s, wall ${wall_of[fluidsynth]}s"
    echo "        mci unpaced cpu ${cpu_of[unpaced]}s, wall ${wall_of[unpaced]}s"
    printf '  play to first frame taken by the output, %d runs: median %.1f ms   target <= 60 ms   %s\n' \
        "$latency_runs" "$lat" "$(verdict "$(awk -v a="$lat" 'BEGIN { print a <= 60 }')")"
    printf '                                                 worst  %.1f ms   target <= 60 ms   %s\n' \
        "$worst" "$(verdict "$(awk -v a="$worst" 'BEGIN { print a <= 60 }')")"
    echo "  runs (ms): $(head -1 <<<"$latencies")"
fi

# --- CD: processor time to play a 20 s track of a disc image, against the same samples as a WAV file --
if want cd; then
    # One audio track of 20 s in an image (the drive, MCI_CDAUDIO_DEVICE), and a WAV file of the same
    # samples, frame for frame; both go through the same output (the SDL_AUDIODRIVER above).
    "$TOOLS_DIR/disctool" write "$WORK/cd20.cue" 20 >/dev/null
    "$TOOLS_DIR/disctool" wav "$WORK/cd20.wav" 20
    cpu_cd="" cpu_wav="" wall_cd="" wall_wav=""
    # The two take turns, so that drift in the machine's load touches both alike.
    for ((run = 1; run <= play_runs; run++)); do
        read -r _ cpu _ _ _ _ _ wall _ _ _ status <<<"$(MCI_CDAUDIO_DEVICE="$WORK/cd20.cue" "$bin/cputime" "$bin/mci_run" cd 1)"
        [ "$status" = 0 ] || fail "mci_run cd 1 failed (status $status)"
        cpu_cd+="$cpu " wall_cd+="$wall "
        read -r _ cpu _ _ _ _ _ wall _ _ _ status <<<"$("$bin/cputime" "$bin/mci_run" play "$WORK/cd20.wav")"
        [ "$status" = 0 ] || fail "mci_run play on the WAV file failed (status $status)"
        cpu_wav+="$cpu " wall_wav+="$wall "
    done
    for wall in $wall_cd $wall_wav; do
        awk -v w="$wall" 'BEGIN { exit !(w >= 19.5) }' || fail "a 20 s play ended after $wall s: it did not play it all"
    done
    c_cd=$(median_of "$cpu_cd")
    c_wav=$(median_of "$cpu_wav")

    echo "CD: a 20 s track of a disc image against the same samples as a WAV file, median of $play_runs runs"
    echo "  (CPU = user + system; output SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-unset, libpulse})"
    printf '  CPU              cd %.3f s   wav %.3f s   ratio %.2f   target <= 1.00   %s\n' \
        "$c_cd" "$c_wav" "$(awk -v a="$c_cd" -v b="$c_wav" 'BEGIN { print a / b }')" \
        "$(verdict "$(awk -v a="$c_cd" -v b="$c_wav" 'BEGIN { print a <= b }')")"
    echo "  runs: cd cpu ${cpu_cd}s, wall ${wall_cd}s; wav cpu ${cpu_wav}s, wall ${wall_wav}s"
fi

# --- disc images as people keep them: a cue sheet over FLAC against one over a .bin --------------------
if want images; then
    "$TOOLS_DIR/disctool" write "$WORK/img-bin.cue" 20 >/dev/null
    "$TOOLS_DIR/disctool" write "$WORK/img-flac.cue" --flac 20 >/dev/null
    "$TOOLS_DIR/disctool" write "$WORK/three-bin.cue" 20 20 20 >/dev/null
    "$TOOLS_DIR/disctool" write "$WORK/three-flac.cue" --flac 20 20 20 >/dev/null
    # shellcheck disable=SC2046 # 99 tracks of one second each
    "$TOOLS_DIR/disctool" write "$WORK/many.cue" $(printf '1 %.0s' $(seq 99)) >/dev/null
    cpu_bin="" cpu_flac=""
    for ((run = 1; run <= play_runs; run++)); do
        for kind in bin flac; do
            read -r _ cpu _ _ _ _ _ wall _ _ _ status <<<"$(MCI_CDAUDIO_DEVICE="$WORK/img-$kind.cue" "$bin/cputime" "$bin/mci_run" cd 1)"
            [ "$status" = 0 ] || fail "mci_run cd 1 on the $kind image failed (status $status)"
            awk -v w="$wall" 'BEGIN { exit !(w >= 19.5) }' || fail "the $kind image's 20 s track ended after $wall s"
            if [ "$kind" = bin ]; then cpu_bin+="$cpu "; else cpu_flac+="$cpu "; fi
        done
    done
    c_bin=$(median_of "$cpu_bin") c_flac=$(median_of "$cpu_flac")
    starts() { MCI_CDAUDIO_DEVICE="$WORK/three-$1.cue" "$bin/mci_play" cdstart 3 "$latency_runs" || fail "cdstart on $1"; }
    read -r _ start_bin _ worst_bin <<<"$(starts bin)"
    read -r _ start_flac _ worst_flac <<<"$(starts flac)"
    opens() { MCI_CDAUDIO_DEVICE="$1" "$bin/mci_play" cdopen 15 || fail "cdopen on $1"; }
    read -r _ open_three <<<"$(opens "$WORK/three-bin.cue")"
    read -r _ open_many <<<"$(opens "$WORK/many.cue")"

    echo "Disc images: a cue sheet over FLAC against one over a .bin of the same samples"
    printf '  CPU, a 20 s track   flac %.3f s   bin %.3f s   ratio %.2f   target <= 1.10   %s\n' "$c_flac" "$c_bin" \
        "$(awk -v a="$c_flac" -v b="$c_bin" 'BEGIN { print a / b }')" \
        "$(verdict "$(awk -v a="$c_flac" -v b="$c_bin" 'BEGIN { print a <= 1.1 * b }')")"
    echo "  runs: flac cpu ${cpu_flac}s; bin cpu ${cpu_bin}s"
    printf '  play from track 3 to its first frames, %d runs: flac median %.1f worst %.1f ms; bin median %.1f worst %.1f ms\n' \
        "$latency_runs" "$start_flac" "$worst_flac" "$start_bin" "$worst_bin"
    printf '      target: flac worst <= bin worst + 5 ms   %s\n' \
        "$(verdict "$(awk -v a="$worst_flac" -v b="$worst_bin" 'BEGIN { print a <= b + 5 }')")"
    printf '  open + tracks + length: 99 tracks %.2f ms, 3 tracks %.2f ms   ratio %.2f   target <= 2.00   %s\n' \
        "$open_many" "$open_three" "$(awk -v a="$open_many" -v b="$open_three" 'BEGIN { print a / b }')" \
        "$(verdict "$(awk -v a="$open_many" -v b="$open_three" 'BEGIN { print a <= 2 * b }')")"
fi

# --- the mini player's start-up, against a bare window of its size ---------------------------------
if want mini; then
    mini=$BUILD_DIR/miniplayer/PipquillProject
    [ -x "$mini" ] || fail "no mini player at $mini"
    # A disc in the drive, so that no box holds the window back; the device opens it at start.
    "$TOOLS_DIR/disctool" write "$WORK/mini.cue" 2 >/dev/null
    floor_geometry=176x28+305+320 # the mini player's window: 170 x 22 inside a 3-pixel frame
    echo "Mini player start-up against a bare $floor_geometry window, median of $runs runs (exec to window mapped;"
    echo "  peak RSS by /usr/bin/time -f %M; a one-track disc image in the drive)"
    MCI_CDAUDIO_DEVICE="$WORK/mini.cue" startup_against_floor PipquillProject 1.0 1024 "$mini" "$floor_geometry"
fi

# --- the desk player's message loop: its longest stall over what a user does ----------------------
if want desk; then
    "$TOOLS_DIR/pcmtool" write "$WORK/desk.wav" 5 >/dev/null
    "$TOOLS_DIR/midtool" write "$WORK/desk.mid" 5 16
    "$TOOLS_DIR/disctool" write "$WORK/desk.cue" 3 3 3 >/dev/null
    echo "The desk player's message loop: longest stall of a 5 ms probe timer over open, play, pause, stop,"
    echo "  next, eject of a WAV file, a MIDI file (the first: SoundFont not loaded) and a disc image, then Exit"
    for state in running frozen; do
        [ "$state" = frozen ] && kill -STOP "$pulse_pid"
        out=$("$bin/desk_stall" "$WORK/desk.wav" "$WORK/desk.mid" "$WORK/desk.cue") || status=$?
        [ "$state" = frozen ] && kill -CONT "$pulse_pid"
        [ "${status:-0}" = 0 ] || fail "desk_stall ($state server) failed: $out"
        read -r _ worst step <<<"$(grep '^worst_ms ' <<<"$out")"
        printf '  server %-7s  worst stall %6.2f ms (%s)   target <= 20 ms   %s\n' "$state" "$worst" "$step" \
            "$(verdict "$(awk -v w="$worst" 'BEGIN { print w <= 20 }')")"
        grep -v '^worst_ms ' <<<"$out" | sed -E 's/ +worst_ms / /' | paste -sd ',' | sed 's/,/, /g' | fold -s -w 96 | sed 's/^/      /'
    done
    start_session_bus
    "$TOOLS_DIR/disctool" write "$WORK/controls.cue" 12 2 2 2 2 2 >/dev/null
    out=$("$bin/desk_controls" "$WORK/controls.cue") || fail "desk_controls failed: $out"
    read -r _ _ without _ with <<<"$(grep '^requests_per_s ' <<<"$out")"
    read -r _ _ click_med _ click_worst _ <<<"$(grep '^click_ms ' <<<"$out")"
    read -r _ _ track_med _ track_worst _ <<<"$(grep '^track_ms ' <<<"$out")"
    echo "The media controls while a disc plays (a private session bus, a client in the player's loop)"
    printf '  MCI requests a second: %.2f without the controls, %.2f with them   target: no more with   %s\n' \
        "$without" "$with" "$(verdict "$(awk -v a="$without" -v b="$with" 'BEGIN { print b - a < 0.5 }')")"
    printf '  a click to its PlaybackStatus signal: median %5.1f ms, worst %5.1f ms   target median <= 30 ms   %s\n' \
        "$click_med" "$click_worst" "$(verdict "$(awk -v m="$click_med" 'BEGIN { print m <= 30 }')")"
    printf '  a track heard to its Metadata signal:  median %5.1f ms, worst %5.1f ms   target median <= 100 ms   %s\n' \
        "$track_med" "$track_worst" "$(verdict "$(awk -v m="$track_med" 'BEGIN { print m <= 100 }')")"
fi

# --- a CD drive as the kernel presents one: the drive stand-in (tests/drivestandin) -------------------
if want drive; then
    command -v cd-paranoia >/dev/null || fail "cd-paranoia is not installed (scripts/setup.sh installs it)"
    standin=$BUILD_DIR/tests/drivestandin/libdrivestandin.so
    [ -f "$standin" ] || fail "no drive stand-in at $standin"
    "$TOOLS_DIR/disctool" write "$WORK/drive60.cue" 60 >/dev/null
    printf 'image %s\ntracks 0\n' "$WORK/drive60.bin" >"$WORK/drive60.scenario"
    drive_env=(LD_PRELOAD="$standin" DRIVESTANDIN_DEVICE=/dev/sr-test0 MCI_CDAUDIO_DEVICE=/dev/sr-test0)
    cpu_ours="" cpu_theirs=""
    for ((run = 1; run <= play_runs; run++)); do
        read -r _ cpu _ _ _ _ _ wall _ _ _ status <<<"$(env "${drive_env[@]}" DRIVESTANDIN_SCENARIO="$WORK/drive60.scenario" "$bin/cputime" "$bin/mci_run" cd 1)"
        [ "$status" = 0 ] || fail "mci_run cd 1 on the stand-in drive failed (status $status)"
        awk -v w="$wall" 'BEGIN { exit !(w >= 59.5) }' || fail "the 60 s track ended after $wall s"
        cpu_ours+="$cpu "
        read -r _ cpu _ _ _ _ _ wall _ _ _ status <<<"$(env "${drive_env[@]}" DRIVESTANDIN_SCENARIO="$WORK/drive60.scenario" "$bin/cputime" cd-paranoia -q -d /dev/sr-test0 1 "$WORK/ripped.wav")"
        [ "$status" = 0 ] || fail "cd-paranoia on the stand-in drive failed (status $status)"
        cpu_theirs+="$cpu "
    done
    c_ours=$(median_of "$cpu_ours") c_theirs=$(median_of "$cpu_theirs")
    echo "A 60 s track from the stand-in drive through paranoia, played (into the null sink) against cd-paranoia's rip"
    printf '  CPU   ours %.3f s   cd-paranoia %.3f s   ratio %.2f   target <= 1.00   %s\n' "$c_ours" "$c_theirs" \
        "$(awk -v a="$c_ours" -v b="$c_theirs" 'BEGIN { print a / b }')" \
        "$(verdict "$(awk -v a="$c_ours" -v b="$c_theirs" 'BEGIN { print a <= b }')")"
    echo "  runs: ours ${cpu_ours}s; cd-paranoia ${cpu_theirs}s"

    "$TOOLS_DIR/pcmtool" write "$WORK/desk.wav" 5 >/dev/null
    "$TOOLS_DIR/midtool" write "$WORK/desk.mid" 5 16
    "$TOOLS_DIR/disctool" write "$WORK/spin.cue" 3 3 3 >/dev/null
    printf 'image %s\ntracks 0 225 450\nspinup 5000\nout 2000\nin 3000\n' "$WORK/spin.bin" >"$WORK/spin.scenario"
    out=$(env "${drive_env[@]}" DRIVESTANDIN_SCENARIO="$WORK/spin.scenario" "$bin/desk_stall" "$WORK/desk.wav" "$WORK/desk.mid" /dev/sr-test0) ||
        fail "desk_stall on the stand-in drive failed: $out"
    read -r _ worst step <<<"$(grep '^worst_ms ' <<<"$out")"
    echo "The desk player's message loop on the stand-in drive (a 5 s spin-up, the disc out and back in meanwhile)"
    printf '  worst stall %6.2f ms (%s)   target <= 20 ms   %s\n' "$worst" "$step" \
        "$(verdict "$(awk -v w="$worst" 'BEGIN { print w <= 20 }')")"
    grep '^cd \|^exit' <<<"$out" | sed -E 's/ +worst_ms / /' | paste -sd ',' | sed 's/,/, /g; s/^/      /'
fi

# --- exec to first sound: the desk player given a file, and the windowless player, against paplay -------
if want firstsound; then
    # The tone's first frame is not silent: the first sound heard is the file's start. The MIDI file is
    # the long one of the MIDI figures (ten dense minutes); its first chord is at its start.
    "$TOOLS_DIR/pcmtool" write "$WORK/first.wav" 5 >/dev/null
    "$TOOLS_DIR/midtool" write "$WORK/first.mid" 600 16
    soundfont=${MCI_SOUNDFONT:-/usr/share/sounds/sf2/default-GM.sf2}
    # first_sound_line WHO: the first_sound line of one run (the desk player's window is closed after the
    # sound, as its Exit does; the others get SIGTERM).
    first_sound_line() {
        case $1 in
        desk) "$bin/first_sound" --close-window -- "$PROGRAM" "$WORK/first.wav" ;;
        windowless) "$bin/first_sound" -- "$bin/mci_run" play "$WORK/first.wav" ;;
        paplay) "$bin/first_sound" -- paplay "$WORK/first.wav" ;;
        desk-midi) MCI_SOUNDFONT="$soundfont" "$bin/first_sound" --close-window -- "$PROGRAM" "$WORK/first.mid" ;;
        windowless-midi) MCI_SOUNDFONT="$soundfont" "$bin/first_sound" -- "$bin/mci_run" play "$WORK/first.mid" ;;
        fluidsynth) "$bin/first_sound" -- fluidsynth -q -ni -a pulseaudio "$soundfont" "$WORK/first.mid" ;;
        esac
    }
    declare -A first_of cpu_first_of
    # Run 0 warms the file cache and is not counted; all take turns.
    for ((run = 0; run <= runs; run++)); do
        for who in desk paplay windowless desk-midi fluidsynth windowless-midi; do
            line=$(first_sound_line "$who") || fail "$who: no first sound or not ended cleanly: $line"
            read -r _ ms _ cpu _ <<<"$line"
            [ "$run" -eq 0 ] || first_of[$who]+="$ms " cpu_first_of[$who]+="$cpu "
        done
    done
    # first_ratio WHO ANCHOR TARGET: the median of WHO against the median of ANCHOR, with its verdict.
    first_ratio() {
        local f a
        f=$(median_of "${first_of[$1]}") a=$(median_of "${first_of[$2]}")
        printf '  %-15s %6.1f ms   %-10s %6.1f ms   ratio %.2f   target <= %.2f   %s\n' "$1" "$f" "$2" "$a" \
            "$(awk -v x="$f" -v y="$a" 'BEGIN { print x / y }')" "$3" \
            "$(verdict "$(awk -v x="$f" -v y="$a" -v r="$3" 'BEGIN { print x <= r * y }')")"
    }
    echo "Exec to first sound heard (the null sink's monitor), median of $runs runs; CPU of the program by then"
    echo "  a 5 s WAV file, against paplay:"
    first_ratio desk paplay 1.5
    first_ratio windowless paplay 1.15
    echo "  a ten-minute dense MIDI file, against fluidsynth -a pulseaudio (the same SoundFont):"
    first_ratio desk-midi fluidsynth 1.0
    first_ratio windowless-midi fluidsynth 1.0
    printf '  CPU by the first sound (medians, ms):'
    for who in desk windowless paplay desk-midi windowless-midi fluidsynth; do
        printf ' %s %.1f' "$who" "$(median_of "${cpu_first_of[$who]}")"
    done
    echo
    for who in desk windowless paplay desk-midi windowless-midi fluidsynth; do
        printf '  runs (ms)  %-16s %s\n' "$who:" "${first_of[$who]}"
    done
fi

# --- the control path: requests while the sound server is frozen, then gone ----------------------------
if want control; then
    "$TOOLS_DIR/pcmtool" write "$WORK/tone5.wav" 5 >/dev/null
    out=$("$bin/mci_play" restart "$WORK/tone5.wav" "$restart_runs") || fail "mci_play restart: $out"
    read -r _ _ med _ worst <<<"$(grep '^extra ' <<<"$out")"
    echo "A server restarted a second into a 5 s play, $restart_runs times: the run plays on to its end, and the gap"
    echo "  heard (the old server stopped to the first sound back from the new one) less the restart's own time"
    printf '  median %5.1f ms   worst %5.1f ms   target worst <= 100 ms   %s\n' "$med" "$worst" \
        "$(verdict "$(awk -v w="$worst" 'BEGIN { print w <= 100 }')")"
    grep -v '^extra ' <<<"$out" | paste -sd ',' | sed 's/,/; /g; s/^/      /'
    out=$("$bin/mci_play" locked "$WORK/tone5.wav" "$control_runs") || fail "mci_play locked: $out"
    read -r _ _ med _ worst <<<"$out"
    echo "A status request while another thread holds the output's lock for 50 ms, $control_runs times"
    printf '  median %6.3f ms   worst %6.3f ms   target worst <= 1 ms   %s\n' "$med" "$worst" \
        "$(verdict "$(awk -v w="$worst" 'BEGIN { print w <= 1 }')")"
    echo "Requests while the sound server is frozen (SIGSTOP) and once it is gone, $control_runs rounds of"
    echo "  status, play, pause, play, stop, close, open, play (pause, stop and close with MCI_WAIT)"
    for state in frozen gone; do
        if [ "$state" = gone ]; then
            kill "$pulse_pid"
            wait_for 5 gone "$pulse_pid" || fail "the sound server did not end"
        fi
        out=$("$bin/mci_play" requests "$WORK/tone5.wav" "$control_runs" "$([ "$state" = frozen ] && echo "$pulse_pid" || echo 0)") ||
            fail "mci_play requests ($state): $out"
        read -r _ _ med _ worst <<<"$(grep '^all ' <<<"$out")"
        printf '  server %-6s  median %6.3f ms   worst %6.3f ms   target median <= 5, worst <= 20   %s\n' \
            "$state" "$med" "$worst" "$(verdict "$(awk -v m="$med" -v w="$worst" 'BEGIN { print m <= 5 && w <= 20 }')")"
        grep -v '^all ' <<<"$out" | sed 's/^/      /'
    done
fi
