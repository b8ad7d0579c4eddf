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

# tool NAME [LIBS...]: compiles the small C++ helper NAME.cpp next to this file into the build
# folder (when missing or older than its source) and sets TOOL to its path. Libraries the helper
# always needs are named in its source on a line "// links: -lfoo ...", so that every check that
# uses it builds it alike; LIBS adds more.
tool() {
    local name=$1 bin=$TOOLS_DIR/$1 links
    shift
    if [ ! -x "$bin" ] || [ "$E2E_DIR/$name.cpp" -nt "$bin" ]; then
        mkdir -p "$TOOLS_DIR"
        links=$(sed -n 's|^// links: ||p' "$E2E_DIR/$name.cpp")
        # shellcheck disable=SC2086 # the library list is split into words on purpose
        g++ -std=c++20 -O2 -Wall -o "$bin.tmp.$$" "$E2E_DIR/$name.cpp" $links "$@" && mv "$bin.tmp.$$" "$bin" ||
            fail "could not compile $name.cpp"
    fi
    TOOL=$bin
}

# --- the virtual display --------------------------------------------------------------------------

# Starts Xvfb on a display number it picks itself (free by construction) and exports DISPLAY.
start_xvfb() {
    : >"$WORK/display"
    Xvfb -displayfd 9 -screen 0 ${SCREEN_W}x${SCREEN_H}x24 -nolisten tcp -noreset 9>"$WORK/display" \
        >"$WORK/xvfb.log" 2>&1 &
    started $!
    wait_for 10 grep -q . "$WORK/display" || fail "Xvfb did not start: $(tail -2 "$WORK/xvfb.log")"
    export DISPLAY=":$(head -1 "$WORK/display")"
    wait_for 10 xdpyinfo || fail "display $DISPLAY does not answer"
    # Park the pointer away from the player so that no tooltip or hover look gets in the way.
    park_pointer
}

# Starts the window manager stand-in that applies _NET_WM_STATE requests.
start_taskbar_wm() {
    tool taskbar_wm -lX11
    "$TOOL" >"$WORK/wm.out" 2>"$WORK/wm.log" &
    started $!
    wait_for 5 grep -q ready "$WORK/wm.out" || fail "window manager stand-in did not start: $(cat "$WORK/wm.log")"
}

# Starts openbox, a real window manager, on the check's display, with the check's own home for its
# settings, and waits until it manages the screen.
start_openbox() {
    command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup.sh is to install it)"
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    started $!
    wait_for 10 openbox_running || fail "openbox did not start: $(tail -2 "$WORK/openbox.log")"
}
openbox_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# --- the player -----------------------------------------------------------------------------------

# visible_windows NAME: ids of the mapped windows whose WM_NAME is exactly NAME.
visible_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
# window_count NAME N: exactly N such windows are mapped.
window_count() { [ "$(visible_windows "$1" | grep -c .)" -eq "$2" ]; }

# start_player [VAR=value...]: starts the desk player (with the arguments in PLAYER_ARGS, if any),
# sets PLAYER_PID and MAIN_WIN, and waits until the window is mapped and painted (its grey panel
# shows).
start_player() {
    [ -x "$PROGRAM" ] || fail "no program at $PROGRAM"
    env "$@" "$PROGRAM" "${PLAYER_ARGS[@]}" >"$WORK/player.log" 2>&1 &
    PLAYER_PID=$!
    started "$PLAYER_PID"
    wait_for 10 window_count "$TITLE" 1 ||
        fail "no window titled $TITLE appeared within 10 s; program output: $(tail -3 "$WORK/player.log")"
    MAIN_WIN=$(visible_windows "$TITLE" | head -1)
    wait_for 10 panel_painted || fail "the window never painted its grey panel"
}
panel_painted() { [ "$(screen_pixel $((WIN_X + FRAME + 40)) $((WIN_Y + FRAME + 40)))" = "192,192,192" ]; }

# wait_player_exit SECONDS: waits for the player to end and sets PLAYER_RC to its exit status;
# fails if it is still running after SECONDS.
wait_player_exit() {
    wait_for "$1" gone "$PLAYER_PID" || fail "the program was still running $1 s later"
    PLAYER_RC=0
    wait "$PLAYER_PID" || PLAYER_RC=$?
    forget "$PLAYER_PID"
}

# geometry WINDOW: "x y width height" of a window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# Screen position of a point given in the client coordinates of the window (at its current place).
client_to_screen() {
    local g
    read -r -a g <<<"$(geometry "$MAIN_WIN")"
    echo "$((g[0] + FRAME + $1)) $((g[1] + FRAME + $2))"
}

# pointer_to X Y: moves the pointer to a screen point and waits until it is there. (xdotool's own
# --sync waits for a movement, and waits long when the pointer is already at the point.)
pointer_to() {
    [ "$(xdotool getmouselocation --shell | head -2 | cut -d= -f2 | tr '\n' ' ')" = "$1 $2 " ] ||
        xdotool mousemove --sync "$1" "$2"
}

# click_client X Y: moves the pointer to a client point and clicks the left button.
click_client() {
    local p
    read -r -a p <<<"$(client_to_screen "$1" "$2")"
    pointer_to "${p[0]}" "${p[1]}"
    xdotool click 1
}

park_pointer() { pointer_to 1200 1000; }

# --- screenshots ----------------------------------------------------------------------------------

# shot FILE: a screenshot of the whole screen (PNG).
shot() { import -window root "$1"; }

# pixel FILE X Y: the colour at a screen point of a screenshot as "r,g,b" (0..255). Reads a raw
# copy of the screenshot made on first use.
pixel() {
    [ -e "$1.rgb" ] || convert "$1" -depth 8 "rgb:$1.rgb"
    od -An -tu1 -j $((($3 * SCREEN_W + $2) * 3)) -N3 "$1.rgb" | awk '{print $1 "," $2 "," $3}'
}

# screen_pixel X Y: the colour at a screen point right now.
screen_pixel() {
    import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
        sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# count_colour FILE X Y W H R,G,B: how many pixels of the box have exactly that colour.
count_colour() {
    local hex
    hex=$(printf '#%02X%02X%02X' ${6//,/ })
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | grep -c " $hex " || true
}

# count_lit FILE X Y W H: how many pixels of the box are not black (text drawn smooth on the black
# display has few pixels of its exact colour).
count_lit() {
    local black
    black=$(count_colour "$1" "$2" "$3" "$4" "$5" 0,0,0)
    echo $(($4 * $5 - black))
}

# region FILE X Y W H OUT: cuts a box out of a screenshot, as raw RGB, for byte comparison.
region() { convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 "rgb:$6"; }

# --- the source buttons and their file dialogs ------------------------------------------------------

# open_wav PATH: chooses PATH in the WAV button's dialog (see open_file).
open_wav() { open_file 445 72 'Open Wave File' "$@"; }
# open_midi PATH: chooses PATH in the MIDI button's dialog (see open_file).
open_midi() { open_file 466 72 'Open MIDI File' "$@"; }

# open_file X Y TITLE PATH [PREPARE]: clicks the source button at client point X,Y, waits for the
# dialog titled TITLE, puts PATH into its file name field and presses Return; waits until the
# dialog has gone and the Play button has changed its look (enabled). PREPARE, when given, is a
# command run with the dialog's window id before the path goes in (to work the dialog's other
# controls); the file name field is clicked afterwards to give it the keyboard focus back.
# The path is pasted, or typed key by key at a person's pace when PATH_ENTRY=typed.
open_file() {
    local bx=$1 by=$2 title=$3 path=$4 prepare=${5:-} dialog g
    shot "$WORK/before-open.png"
    click_client "$bx" "$by"
    wait_for 10 window_count "$title" 1 || fail "the button at $bx,$by opened no '$title' dialog"
    dialog=$(visible_windows "$title")
    read -r -a g <<<"$(geometry "$dialog")"
    pointer_to $((g[0] + g[2] / 2)) $((g[1] + g[3] / 2))
    xdotool windowfocus --sync "$dialog"
    if [ -n "$prepare" ]; then
        "$prepare" "$dialog"
        # FLTK's chooser: the file name field spans the dialog above its OK and Cancel buttons.
        pointer_to $((g[0] + g[2] * 3 / 5)) $((g[1] + g[3] - 57))
        xdotool click 1
    fi
    if [ "${PATH_ENTRY:-pasted}" = typed ]; then
        xdotool key End shift+Home BackSpace
        xdotool type --delay 100 "$path"
        xdotool key Return
    else
        printf %s "$path" | xclip -quiet -selection clipboard -loops 1 2>/dev/null &
        started $!
        xdotool key End shift+Home ctrl+v Return
    fi
    wait_for 10 window_count "$title" 0 || fail "the file dialog '$title' stayed open after Return"
    park_pointer
    read -r -a PLAY_AT <<<"$(client_to_screen 109 64)"
    region "$WORK/before-open.png" "${PLAY_AT[0]}" "${PLAY_AT[1]}" 44 25 "$WORK/play-before.rgb"
    wait_for 10 play_button_changed ||
        fail "the Play button's look did not change after opening $path; windows up: $(other_windows)"
    local others
    others=$(other_windows)
    [ -z "$others" ] || fail "opening $path brought up a window: $others"
}
# other_windows: names of the mapped, named windows besides the player's main window.
other_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$w" = "$MAIN_WIN" ] || printf '"%s" ' "$(xdotool getwindowname "$w")"
    done
}
play_button_changed() {
    shot "$WORK/after-open.png"
    region "$WORK/after-open.png" "${PLAY_AT[0]}" "${PLAY_AT[1]}" 44 25 "$WORK/play-after.rgb"
    ! cmp -s "$WORK/play-before.rgb" "$WORK/play-after.rgb"
}

# menu_up: a pop-up menu is showing (FLTK shows it as a mapped override-redirect window without
# a name).
menu_up() {
    local w info
    for w in $(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ \(has no name\)/ { print $1 }'); do
        info=$(xwininfo -id "$w" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info" && return 0
    done
    return 1
}

# --- the sound server and its recorder ------------------------------------------------------------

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

# remember_clock: keeps the desk player's clock as it is now (at "00:00"); then clock_is_start
# tells whether it shows that again and clock_moved whether it shows anything else.
remember_clock() {
    read -r CLOCK_X CLOCK_Y <<<"$(client_to_screen 75 18)"
    shot "$WORK/start.png"
    region "$WORK/start.png" "$CLOCK_X" "$CLOCK_Y" 92 32 "$WORK/clock-start.rgb"
}
clock_is_start() {
    shot "$WORK/now.png"
    region "$WORK/now.png" "$CLOCK_X" "$CLOCK_Y" 92 32 "$WORK/clock-now.rgb"
    cmp -s "$WORK/clock-start.rgb" "$WORK/clock-now.rgb"
}
clock_moved() { ! clock_is_start; }

# end_playing_and_exit PLAYED_AT SECONDS: lets the end of a file of SECONDS played from PLAYED_AT
# (date +%s%N) pass through the server, stops the recording, and ends the desk player with its
# Exit button, which must give exit status 0.
end_playing_and_exit() {
    local played_at=$1 seconds=$2
    until [ $(($(date +%s%N) - played_at)) -gt $(((seconds + 1) * 1000000000)) ]; do sleep 0.1; done
    record_stop
    click_client 591 17
    wait_player_exit 5
    [ "$PLAYER_RC" -eq 0 ] || fail "Exit after playing ended the program with status $PLAYER_RC"
}

# stop_player: ends the player (SIGTERM) and waits for it.
stop_player() {
    kill -TERM "$PLAYER_PID" 2>/dev/null || true
    wait_for 5 gone "$PLAYER_PID" || kill -KILL "$PLAYER_PID" 2>/dev/null || true
    wait "$PLAYER_PID" 2>/dev/null || true
    forget "$PLAYER_PID"
}

# colour_extent FILE X Y W H R,G,B: "count left right top bottom" of the pixels of that colour in the
# box (coordinates relative to the box; "0" when there are none).
colour_extent() {
    local hex
    hex=$(printf '#%02X%02X%02X' ${6//,/ })
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | awk -v hex="$hex" '
        $3 == hex { split($1, p, /[,:]/); x = p[1] + 0; y = p[2] + 0; n++
                    if (n == 1 || x < l) l = x; if (n == 1 || x > r) r = x
                    if (n == 1 || y < t) t = y; if (n == 1 || y > b) b = y }
        END { if (n) print n, l, r, t, b; else print 0 }'
}

# --- the mini player ------------------------------------------------------------------------------

# The mini CD player: as its form description says, its window's corner is at 305,320 and its
# 170 x 22 client area sits inside the same 3-pixel dialog frame as the desk player's; it is titled
# after the application. Its six picture buttons are 25 x 22, at client x 0, 25, ... 125.
MINI_PROGRAM=$BUILD_DIR/miniplayer/PipquillProject
MINI_TITLE=pipquill
MINI_X=305 MINI_Y=320 MINI_W=176 MINI_H=28

# need_mini: fails at once, saying how to build it, when the mini player is not in the build folder.
need_mini() {
    [ -x "$MINI_PROGRAM" ] ||
        fail "no mini player at $MINI_PROGRAM (build it: bash scripts/build.sh PipquillProject)"
}

# launch_mini [VAR=value...]: starts the mini player and sets PLAYER_PID, without waiting for any
# window. Its sound goes through the libpulse output (to the server of start_pulse), as on a
# desktop, unless a VAR=value says otherwise (SDL_AUDIODRIVER=dummy, say).
launch_mini() {
    need_mini
    env -u SDL_AUDIODRIVER "$@" "$MINI_PROGRAM" >"$WORK/player.log" 2>&1 &
    PLAYER_PID=$!
    started "$PLAYER_PID"
}

# start_mini [VAR=value...]: launch_mini, then waits until its window is mapped and painted (the
# bare strip right of the buttons shows the button face) and sets MAIN_WIN. Fails when another
# window (a message box) shows instead, saying what it is.
start_mini() {
    launch_mini "$@"
    wait_for 10 some_window_up ||
        fail "no window appeared within 10 s; program output: $(tail -3 "$WORK/player.log")"
    local names
    names=$(all_windows)
    [ "$names" = "\"$MINI_TITLE\" " ] || fail "the mini player started with these windows up: $names"
    MAIN_WIN=$(visible_windows "$MINI_TITLE")
    wait_for 10 mini_painted || fail "the mini player's window never painted the strip right of its buttons"
}
some_window_up() { xdotool search --onlyvisible --name . >/dev/null 2>&1; }
# all_windows: the names of every mapped, named window, each in quotes.
all_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        printf '"%s" ' "$(xdotool getwindowname "$w")"
    done
}
mini_painted() {
    local p
    read -r -a p <<<"$(client_to_screen 160 11)"
    [ "$(screen_pixel "${p[0]}" "${p[1]}")" = "192,192,192" ]
}

# menu_window: the id of the pop-up menu that is showing (see menu_up), or nothing.
menu_window() {
    local w info
    for w in $(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ \(has no name\)/ { print $1 }'); do
        info=$(xwininfo -id "$w" 2>/dev/null) || continue
        if grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info"; then
            echo "$w"
            return
        fi
    done
}

# click_client_with BUTTON X Y: clicks a mouse button (1 left, 3 right) at a client point.
click_client_with() {
    local p
    read -r -a p <<<"$(client_to_screen "$2" "$3")"
    pointer_to "${p[0]}" "${p[1]}"
    xdotool click "$1"
}

# --- message boxes --------------------------------------------------------------------------------

# box_text WINDOW: prints what a message box copies with Ctrl+C: its caption and its text between
# dashed lines, then "OK". Another owner takes the clipboard first, so that what is read afterwards
# comes from the box.
box_text() {
    local g
    printf 'not the box' | xclip -quiet -selection clipboard 2>/dev/null &
    started $!
    wait_for 5 clipboard_is 'not the box' || fail "could not take the clipboard"
    read -r -a g <<<"$(geometry "$1")"
    pointer_to $((g[0] + g[2] / 2)) $((g[1] + g[3] / 2))
    xdotool windowfocus --sync "$1" key ctrl+c
    wait_for 5 clipboard_from_box || fail "Ctrl+C in the box copied nothing"
    xclip -o -selection clipboard
}
clipboard_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
clipboard_from_box() { xclip -o -selection clipboard 2>/dev/null | grep -q '^OK$'; }

# close_box WINDOW KEY: presses KEY (Return, Escape) in a message box and waits until it is gone.
close_box() {
    local g
    read -r -a g <<<"$(geometry "$1")"
    pointer_to $((g[0] + g[2] / 2)) $((g[1] + g[3] / 2))
    xdotool windowfocus --sync "$1" key "$2"
    wait_for 5 window_unmapped "$1" || fail "$2 did not close the message box"
    park_pointer
}
window_unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# text_lines FILE X Y W H: how many lines of dark text the box of a screenshot holds: bands of rows
# with dark pixels (each channel below 96), told apart by at least one row without.
text_lines() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | awk '
        NR > 1 { split($1, p, /[,:]/); gsub(/[()]/, "", $2); split($2, c, ",")
                 if (c[1] < 96 && c[2] < 96 && c[3] < 96) dark[p[2] + 0] = 1 }
        END { for (y = 0; y < '"$5"'; y++) { above = y - 1; if ((y in dark) && !(above in dark)) n++ } print n + 0 }'
}

# --- who maps what, and when ----------------------------------------------------------------------

# watch_maps: from now on, logs every top-level window mapped or unmapped on the display, in order,
# to $WORK/maps.log ("map ID override 0|1", "unmap ID").
watch_maps() {
    tool mapwatch
    "$TOOL" >"$WORK/maps.log" 2>"$WORK/mapwatch.log" &
    MAPWATCH_PID=$!
    MAP_SYNCS=0
    started "$MAPWATCH_PID"
    wait_for 5 grep -q '^ready$' "$WORK/maps.log" || fail "mapwatch did not start: $(cat "$WORK/mapwatch.log")"
}
# map_sync: waits until the log holds every map and unmap the display has made until now.
map_sync() {
    MAP_SYNCS=$((MAP_SYNCS + 1))
    kill -USR1 "$MAPWATCH_PID"
    wait_for 5 grep -qx "sync $MAP_SYNCS" "$WORK/maps.log" || fail "mapwatch did not answer"
}
# mapped_windows: the ids of the windows mapped so far, not override-redirect, in the order they
# were first mapped.
mapped_windows() { awk '$1 == "map" && $4 == 0 && !seen[$2]++ { print $2 }' "$WORK/maps.log"; }
# map_events: the log's events as one line, "map ID, unmap ID, ..." (those of override-redirect
# windows, such as menus, left out).
map_events() {
    awk '$1 == "map" && $4 == 1 { menu[$2] = 1 }
         $1 == "map" && $4 == 0 { printf "%smap %s", sep, $2; sep = ", " }
         $1 == "unmap" && !($2 in menu) { printf "%sunmap %s", sep, $2; sep = ", " }' "$WORK/maps.log"
}

# --- disc images and what was heard of them ---------------------------------------------------------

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
