#!/usr/bin/env bash
# Runs a command while both cores are kept busy, as on a developer's machine compiling or a shared
# CI runner: `bash tests/under-load.sh COMMAND...`. The load is stress-ng's CPU workers at the
# command's own priority (one per core), or busy shell loops where stress-ng is missing; it stops
# when the command ends, whatever its result, which is the script's.
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: tests/under-load.sh COMMAND..." >&2; exit 2; }
cores=$(nproc)
load=()
if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$cores" --quiet --timeout 0 >/dev/null 2>&1 &
    load+=($!)
else
    for _ in $(seq "$cores"); do
        (while :; do :; done) &
        load+=($!)
    done
fi
stop_load() {
    kill "${load[@]}" 2>/dev/null
    wait "${load[@]}" 2>/dev/null
}
trap stop_load EXIT
"$@"
