#!/usr/bin/env bash
# Builds the libFuzzer target of the cue sheet reader and its disc image (mci/cdaudio/CueSheet.cpp,
# CueImage.cpp) with clang and the address and undefined-behaviour sanitizers, writes a small seed
# corpus and a dictionary, and fuzzes for a bounded time. Not part of the normal build or tests.
#
# Usage: tools/fuzz/run-cue-fuzz.sh [seconds]     (default 60)
# Works in build-fuzz/cue/ (or $FUZZ_DIR); the corpus it grows there is reused by later runs.
# A crash leaves its input there as crash-*; run "$dir/cue_fuzz crash-..." to replay it.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
fuzz_init cue "${1:-}"

cd_src=$root/mci/cdaudio
"$cxx" "${fuzz_flags[@]}" "$root/tools/fuzz/cue_fuzz.cpp" "$cd_src/CueSheet.cpp" "$cd_src/CueText.cpp" \
  "$cd_src/CueImage.cpp" "$cd_src/TableOfContents.cpp" "$cd_src/CdTime.cpp" -o "$dir/cue_fuzz"

cat >"$dir/seeds/one-file.cue" <<'CUE'
REM GENRE Rock
CATALOG 0000000000000
PERFORMER "The Band"
TITLE "Caf\xe9"
FILE "a.bin" BINARY
  TRACK 01 AUDIO
    TITLE "One"
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    FLAGS DCP
    PREGAP 00:00:30
    INDEX 00 00:01:00
    INDEX 01 00:01:40
  TRACK 03 MODE1/2352
    INDEX 01 00:03:00
    POSTGAP 00:02:00
CUE
cat >"$dir/seeds/per-track.cue" <<'CUE'
FILE "A.BIN" MOTOROLA
  TRACK 01 AUDIO
    INDEX 01 00:00:00
FILE "b.bin" BINARY
  TRACK 02 MODE1/2048
    INDEX 01 00:00:00
  TRACK 03 AUDIO
    INDEX 00 00:00:10
    INDEX 01 00:00:20
FILE "song.flac" WAVE
  TRACK 04 AUDIO
    INDEX 01 00:00:00
CUE
cat >"$dir/cue.dict" <<'DICT'
"FILE"
"TRACK"
"INDEX"
"PREGAP"
"POSTGAP"
"TITLE"
"PERFORMER"
"REM"
"BINARY"
"MOTOROLA"
"WAVE"
"AUDIO"
"MODE1/2048"
"MODE2/2352"
"CDG"
"\"a.bin\""
"b.bin"
" 00:00:00"
" 99:59:74"
DICT

fuzz_run cue_fuzz "the cue sheet reader" 4096 -dict=cue.dict
