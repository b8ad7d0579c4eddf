#!/usr/bin/env bash
# Builds the libFuzzer target of the MIDI file reader (mci/sequencer/MidiFile.cpp) with clang and
# the address and undefined-behaviour sanitizers, writes a small seed corpus and a dictionary, and
# fuzzes for a bounded time. Not part of the normal build or tests.
#
# Usage: tools/fuzz/run-midi-fuzz.sh [seconds]     (default 60)
# Works in build-fuzz/midi/ (or $FUZZ_DIR); the corpus it grows there is reused by later runs.
# A crash leaves its input there as crash-*; run "$dir/midi_fuzz crash-..." to replay it.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
fuzz_init midi "${1:-}"

"$cxx" "${fuzz_flags[@]}" "$root/tools/fuzz/midi_fuzz.cpp" "$root/mci/sequencer/MidiFile.cpp" -o "$dir/midi_fuzz"

# Seeds are written as hex digits; spaces are only for reading.
tobytes() {
  local h=${1// /} out="" i
  for ((i = 0; i < ${#h}; i += 2)); do out+="\\x${h:i:2}"; done
  printf '%b' "$out"
}
be32() { printf '%08x' "$1"; }
le32() { local b; b=$(be32 "$1"); printf '%s' "${b:6:2}${b:4:2}${b:2:2}${b:0:2}"; }
# A big-endian chunk: four-letter id in hex, then the body.
chunk() { local body=${2// /}; printf '%s%s%s' "$1" "$(be32 $((${#body} / 2)))" "$body"; }
MThd=4d546864 MTrk=4d54726b

notes="00 ff 51 03 07 a1 20  00 90 3c 64  60 3e 64  00 c0 05  00 f0 05 7e 7f 09 01 f7
       10 f0 03 43 10 4c  08 f7 03 00 00 f7  30 80 3c 00  00 ff 01 03 61 62 63  00 ff 2f 00"
format0="$MThd 00000006 0000 0001 0060 $(chunk $MTrk "$notes")"
format1="$MThd 00000006 0001 0002 01e0
  $(chunk $MTrk "00 ff 51 03 03 d0 90  83 60 ff 51 03 07 a1 20  00 ff 2f 00")
  $(chunk $MTrk "00 91 40 64  83 60 81 40 00  00 d1 20  00 e1 00 40  10 b1 07 64  00 ff 2f 00")"
smpte="$MThd 00000006 0000 0001 e728 $(chunk $MTrk "$notes")"
body=${format0// /}
body=${body//$'\n'/}
rmid="52494646 $(le32 $((4 + 8 + ${#body} / 2 + ${#body} / 2 % 2))) 524d4944 64617461 $(le32 $((${#body} / 2))) $body"
((${#body} / 2 % 2)) && rmid+=" 00"
seed() { tobytes "${2//$'\n'/}" >"$dir/seeds/$1.mid"; }
seed format0 "$format0"
seed format1 "$format1"
seed smpte "$smpte"
seed rmid "$rmid"

cat >"$dir/midi.dict" <<'DICT'
"MThd"
"MTrk"
"RIFF"
"RMID"
"data"
"\x00\x00\x00\x06"
"\xFF\x51\x03"
"\xFF\x2F\x00"
"\xF0"
"\xF7"
"\xE7\x28"
DICT

fuzz_run midi_fuzz "the MIDI file reader" 8192 -dict=midi.dict
