# The desk player: starting and ending it, its source buttons and their file dialogs, and its
# clock. Sourced by lib.sh.

# start_player [VAR=value...]: starts the desk player (with the arguments in PLAYER_ARGS, if any),
# sets PLAYER_PID and MAIN_WIN, and waits until the window is mapped and painted (its grey panel
# shows).
start_player() {
    [ -x "$PROGRAM" ] || fail "no program at $PROGRAM"
    env "$@" "$PROGRAM" "${PLAYER_ARGS[@]}" >"$WORK/player.log" 2>&1 &
    PLAYER_PID=$!
    started "$PLAYER_PID"
    # A generous deadline: on a loaded machine a start can take seconds; it only costs a failing run.
    wait_for 30 window_count "$TITLE" 1 || {
        no_window_seen
        fail "no window titled $TITLE appeared within 30 s; $(kill -0 "$PLAYER_PID" 2>/dev/null || echo "the program ended; ")windows up: $(all_windows); program output: $(tail -3 "$WORK/player.log")"
    }
    MAIN_WIN=$(visible_windows "$TITLE" | head -1)
    wait_for 10 panel_painted || fail "the window never painted its grey panel"
}
# no_window_seen: what a person needs when the window did not show: the screen, and the stacks of the
# player's threads while it still runs (with gdb, where installed), kept with the failed check's logs.
no_window_seen() {
    shot "$WORK/no-window.png" 2>/dev/null || true
    if kill -0 "$PLAYER_PID" 2>/dev/null && command -v gdb >/dev/null; then
        timeout 30 gdb -p "$PLAYER_PID" -batch -ex "thread apply all bt" >"$WORK/player-stacks.log" 2>&1 || true
    fi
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
    wait_for 30 window_count "$title" 1 || fail "the button at $bx,$by opened no '$title' dialog"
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
    wait_for 30 window_count "$title" 0 || fail "the file dialog '$title' stayed open after Return"
    park_pointer
    read -r -a PLAY_AT <<<"$(client_to_screen 109 64)"
    region "$WORK/before-open.png" "${PLAY_AT[0]}" "${PLAY_AT[1]}" 44 25 "$WORK/play-before.rgb"
    wait_for 10 play_button_changed ||
        fail "the Play button's look did not change after opening $path; windows up: $(all_windows "$MAIN_WIN")"
    local others
    others=$(all_windows "$MAIN_WIN")
    [ -z "$others" ] || fail "opening $path brought up a window: $others"
}
play_button_changed() {
    shot "$WORK/after-open.png"
    region "$WORK/after-open.png" "${PLAY_AT[0]}" "${PLAY_AT[1]}" 44 25 "$WORK/play-after.rgb"
    ! cmp -s "$WORK/play-before.rgb" "$WORK/play-after.rgb"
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
