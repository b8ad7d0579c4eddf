# Sourced by the run-*-fuzz.sh scripts. fuzz_init NAME [SECONDS]: reads the time limit (default
# 60 s), and sets root (the project), dir (build-fuzz/NAME, or $FUZZ_DIR, with its corpus/ and
# seeds/), cxx (Debian's clang, or $CXX_FUZZ) and fuzz_flags (libFuzzer with the address and
# undefined-behaviour sanitizers).
fuzz_init() {
    seconds=${2:-60}
    [[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: $0 [seconds]" >&2; exit 2; }
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    dir=${FUZZ_DIR:-$root/build-fuzz/$1}
    mkdir -p "$dir/corpus" "$dir/seeds"
    cxx=${CXX_FUZZ:-clang++}
    if ! command -v "$cxx" >/dev/null; then
        echo "$cxx not found: install Debian's clang (apt-get install -y --no-install-recommends clang)" >&2
        exit 1
    fi
    local runtime
    runtime="$("$cxx" -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a"
    if [ ! -f "$runtime" ]; then
        echo "libFuzzer's runtime is missing ($runtime): it comes with the Debian package libclang-rt-14-dev" >&2
        exit 1
    fi
    fuzz_flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Wall -Wextra
                -I"$root")
}

# fuzz_run TARGET WHAT MAX_LEN [OPTION...]: runs $dir/TARGET on its corpus and seeds for the time
# limit, inputs of at most MAX_LEN bytes, with libFuzzer's further options (a dictionary, say).
fuzz_run() {
    local target=$1 what=$2 max_len=$3
    shift 3
    echo "fuzzing $what for $seconds s in $dir"
    cd "$dir"
    "./$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$@" corpus seeds
}
