#!/usr/bin/env bash
# Builds the libFuzzer targets of the class library's readers with clang and the address and
# undefined-behaviour sanitizers, seeds them with the project's own resources, and fuzzes each for
# a bounded time: the form-description reader (form_fuzz) and the picture reader's layout check
# (xpm_fuzz). Not part of the normal build or tests.
#
# Usage: tools/fuzz/run-vcl-fuzz.sh [seconds-each]     (default 60)
# Works in build-fuzz/<target>/ (or under $FUZZ_DIR); corpora grown there are reused by later
# runs. A crash leaves its input there as crash-*; run "<dir>/<target> crash-..." to replay it.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
fuzz_init vcl "${1:-}"
base=${FUZZ_DIR:-$root/build-fuzz}
flags=("${fuzz_flags[@]}" -I"$root/vcl")

# fuzz TARGET SEED_GLOB SOURCES... [-- LIBS...]: builds, seeds and runs one target.
fuzz() {
    local target=$1 seeds=$2
    shift 2
    local dir=$base/$target sources=() libs=()
    rm -rf "$base/vcl" # fuzz_init's own folder: each target has its own
    while [ $# -gt 0 ] && [ "$1" != -- ]; do sources+=("$1"); shift; done
    [ $# -eq 0 ] || { shift; libs=("$@"); }
    mkdir -p "$dir/corpus" "$dir/seeds"
    "$cxx" "${flags[@]}" "$root/tools/fuzz/$target.cpp" "${sources[@]}" -o "$dir/$target" "${libs[@]}"
    local seed n=0
    # shellcheck disable=SC2086 # the glob names the seed files
    for seed in $seeds; do cp "$seed" "$dir/seeds/$((n += 1))-$(basename "$seed")"; done
    echo "fuzzing $target for $seconds s in $dir"
    (cd "$dir" && "./$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 corpus seeds)
}

fuzz form_fuzz "$root/resources/*.dfm $root/resources/mini/*.dfm $root/tests/vcl/resources/*.dfm" \
    "$root/vcl/FormText.cpp" "$root/vcl/Classes.cpp"
fuzz xpm_fuzz "$root/resources/*.xpm" "$root/vcl/XpmImage.cpp" "$root/vcl/Resources.cpp" -- \
    $(fltk-config --use-images --ldflags)
