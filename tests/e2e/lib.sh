# Shared helpers of the end-to-end checks. A check sources this file with the build folder as its
# first argument; the helpers start a private virtual display, the desk player, a private sound
# server and a recorder, drive them with xdotool, read screenshots, and stop everything they started
# when the check ends, however it ends.
#
# A check reports through `pass "what was seen"` or `fail "what went wrong"`: one line on stdout,
# exit status 0 or 1. Details for a person go to stderr. E2E_KEEP=1 keeps the check's work folder;
# E2E_ARTIFACTS=<folder> receives the screenshots, recordings and logs of a failed check.

set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD_DIR=$(cd "${1:-build}" && pwd)
PROGRAM=$BUILD_DIR/deskplayer/tonequill
TOOLS_DIR=$BUILD_DIR/e2e-tools
WORK=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
# The programs and the dialogs keep preferences under HOME: keep them out of the user's files.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
# No session bus unless a check starts its own (start_session_bus): the players then run without
# the desktop's media controls, as in a bare X session.
unset DBUS_SESSION_BUS_ADDRESS

# Where the player's window opens and how big it is; the client area starts inside a 3-pixel frame.
WIN_X=116 WIN_Y=203 WIN_W=646 WIN_H=96 FRAME=3
TITLE=tonequill98
SCREEN_W=1280 SCREEN_H=1024

STARTED=()
PLAYER_ARGS=()

pass() { echo "$*"; exit 0; }
fail() {
    echo "$*"
    [ ! -s "$WORK/player.log" ] || { echo "  program output (last lines):" && tail -5 "$WORK/player.log"; } >&2
    exit 1
}

cleanup() {
    local status=$? pid i
    # Last started first, each given a second to go before it is killed, so that the programs end
    # while their display and sound server are still there.
    for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
        pid=${STARTED[i]}
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 20); do gone "$pid" && break; sleep 0.05; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    # A failed check leaves its screenshots, recordings and program output for a person to look at.
    if [ "$status" -ne 0 ] && [ -n "${E2E_ARTIFACTS:-}" ]; then
        mkdir -p "$E2E_ARTIFACTS"
        find "$WORK" -maxdepth 2 -type f \( -name '*.png' -o -name '*.log' -o -name '*.raw' -o -name '*.wav' \) \
            -exec cp {} "$E2E_ARTIFACTS"/ \; 2>/dev/null || true
        echo "  screenshots, recordings and logs in $E2E_ARTIFACTS" >&2
    fi
    if [ "${E2E_KEEP:-0}" = 1 ]; then echo "  kept $WORK" >&2; else rm -rf "$WORK"; fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

started() { STARTED+=("$1"); }
# gone PID: the process has ended (an ended child that was not waited for yet counts as ended).
gone() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    [[ ${stat##*) } == Z* ]]
}
forget() {
    local pid=$1 kept=() p
    for p in "${STARTED[@]}"; do [ "$p" = "$pid" ] || kept+=("$p"); done
    STARTED=("${kept[@]}")
}

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_for() {
    local limit=$1
    shift
    local deadline=$(($(date +%s%N) + limit * 1000000000))
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# tool NAME: sets TOOL to the helper program NAME, built from NAME.cpp next to this file into
# <build>/e2e-tools/ with the project (tests/e2e/CMakeLists.txt).
tool() {
    TOOL=$TOOLS_DIR/$1
    [ -x "$TOOL" ] || fail "no helper program $TOOL: build the project first (scripts/build.sh)"
}

# The helpers by concern.
for part in display desk sound mini boxes maps discs bus drive; do
    # shellcheck source=/dev/null
    source "$E2E_DIR/lib/$part.sh"
done
