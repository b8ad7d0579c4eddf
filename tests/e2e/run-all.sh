#!/usr/bin/env bash
# Runs every end-to-end check (check_*.sh next to this file) against a build folder and prints one
# line per check: PASS or FAIL, its time, and what it saw or what went wrong. Each check's details
# go to <build>/e2e-logs/<check>.log, and a failed check's screenshots, recordings and program
# output to <build>/e2e-logs/<check>/. Exit status 1 when any check failed. The desk player must be
# built; the mini player's checks (check_mini_*) each fail, saying how to build it, when
# <build>/miniplayer/PipquillProject is missing.
#
#   tests/e2e/run-all.sh [BUILD_DIR] [NAME_PART]    e.g. tests/e2e/run-all.sh build drag
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-build}
filter=${2:-}
limit=120 # seconds a check may take before it counts as hung

if [ ! -x "$build/deskplayer/tonequill" ]; then
    echo "FAIL e2e: no program at $build/deskplayer/tonequill (build first)"
    exit 1
fi
logs=$build/e2e-logs
mkdir -p "$logs"

total=0 failed=0
for check in "$here"/check_*.sh; do
    name=$(basename "$check" .sh)
    name=${name#check_}
    [[ -z $filter || $name == *"$filter"* ]] || continue
    total=$((total + 1))
    began=$(date +%s%N)
    rm -rf "${logs:?}/$name"
    out=$(E2E_ARTIFACTS=$logs/$name timeout --kill-after=10 "$limit" bash "$check" "$build" 2>"$logs/$name.log")
    rc=$?
    took=$((($(date +%s%N) - began) / 100000000))
    line=$(tail -n 1 <<<"$out")
    if [ "$rc" -eq 0 ]; then
        printf 'PASS %-13s %3d.%ds  %s\n' "$name" $((took / 10)) $((took % 10)) "$line"
    else
        [ "$rc" -ne 124 ] && [ "$rc" -ne 137 ] || line="hung: stopped after $limit s; last words: ${line:-none}"
        printf 'FAIL %-13s %3d.%ds  %s  (details: %s)\n' "$name" $((took / 10)) $((took % 10)) "${line:-exit status $rc}" "$logs/$name.log"
        failed=$((failed + 1))
    fi
done

echo "$((total - failed)) of $total end-to-end checks passed"
[ "$failed" -eq 0 ] && [ "$total" -gt 0 ]
