# Disc images and what was heard of them. Sourced by lib.sh.

# write_disc CUE SECONDS...: writes a disc image (disctool write) of audio tracks of those lengths,
# whose every frame tells its track and place; sets DISCTOOL to the tool.
write_disc() {
    tool disctool
    DISCTOOL=$TOOL
    local cue=$1
    shift
    "$DISCTOOL" write "$cue" "$@" >"$WORK/toc.txt" || fail "could not write the disc image $cue"
}

# heard RECORDING: sets HEARD to the disc frames a recording holds, as segments: runs of frames
# ("1:0..44100", "2 pregap:0..588", "?:N" for frames from no image) joined by ", ", and the
# segments by " | " where the recording was silent for 0.2 s or more (a pause, a stop). Shorter
# silences between frames that follow on (the output ran dry and the server played silence) are
# left out and added up in DRY_FRAMES, as are short silences where one run gives way to another;
# silence before the first frame and after the last is left out. Example:
# "1:0..44100 | 1:45124..132300, 2:0..44100".
BREAK_FRAMES=8820
heard() {
    local out
    out=$("$DISCTOOL" trace "$1" | awk -v brk="$BREAK_FRAMES" '
        function flush() { if (cur != "") { text = text sep cur; sep = ", " } cur = "" }
        $1 == "silence" { if (cur != "" || text != "") gap += $2; next }
        {
            # A run: "T:F..E", "T pregap:F..E" or "?:N".
            run = $0; name = run; sub(/:.*/, "", name); first = -1; end = -1
            if (name != "?") { range = run; sub(/.*:/, "", range); split(range, r, /\.\./); first = r[1] + 0; end = r[2] + 0 }
            if (cur != "" && gap < brk && name == curname && name != "?" && first == curend) {
                dry += gap; curend = end; cur = name ":" curfirst ".." end
            } else {
                if (cur != "" && gap < brk) dry += gap
                flush()
                if (gap >= brk && text != "") { text = text " | "; sep = "" }
                cur = run; curname = name; curfirst = first; curend = end
            }
            gap = 0
        }
        END { flush(); print text; print dry + 0 }')
    HEARD=$(head -1 <<<"$out")
    DRY_FRAMES=$(tail -1 <<<"$out")
}

# silent_tail RECORDING FRAMES: the recording ends with at least FRAMES frames of silence after
# some disc frames (the sound has stopped).
silent_tail() {
    "$DISCTOOL" trace "$1" | awk -v n="$2" '{ last = $0; if ($1 != "silence") sounded = 1 }
        END { split(last, f, " "); exit !(sounded && f[1] == "silence" && f[2] >= n) }'
}
