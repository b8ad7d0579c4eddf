# The mini player. Sourced by lib.sh.

# The mini CD player: as its form description says, its window's corner is at 305,320 and its
# 170 x 22 client area sits inside the same 3-pixel dialog frame as the desk player's; it is titled
# after the application. Its six picture buttons are 25 x 22, at client x 0, 25, ... 125.
MINI_PROGRAM=$BUILD_DIR/miniplayer/PipquillProject
MINI_TITLE=pipquill
MINI_X=305 MINI_Y=320 MINI_W=176 MINI_H=28
MINI_ARGS=() # what launch_mini gives the player on its command line

# need_mini: fails at once, saying how to build it, when the mini player is not in the build folder.
need_mini() {
    [ -x "$MINI_PROGRAM" ] ||
        fail "no mini player at $MINI_PROGRAM (build it: bash scripts/build.sh PipquillProject)"
}

# launch_mini [VAR=value...]: starts the mini player (with MINI_ARGS) and sets PLAYER_PID, without waiting for any
# window. Its sound goes through the libpulse output (to the server of start_pulse), as on a
# desktop, unless a VAR=value says otherwise (SDL_AUDIODRIVER=dummy, say).
launch_mini() {
    need_mini
    env -u SDL_AUDIODRIVER "$@" "$MINI_PROGRAM" "${MINI_ARGS[@]}" >"$WORK/player.log" 2>&1 &
    PLAYER_PID=$!
    started "$PLAYER_PID"
}

# start_mini [VAR=value...]: launch_mini, then waits until its window is mapped and painted (the
# bare strip right of the buttons shows the button face) and sets MAIN_WIN. Fails when another
# window (a message box) shows instead, saying what it is.
start_mini() {
    launch_mini "$@"
    wait_for 30 some_window_up ||
        fail "no window appeared within 30 s; program output: $(tail -3 "$WORK/player.log")"
    local names
    names=$(all_windows)
    [ "$names" = "\"$MINI_TITLE\" " ] || fail "the mini player started with these windows up: $names"
    MAIN_WIN=$(visible_windows "$MINI_TITLE")
    wait_for 10 mini_painted || fail "the mini player's window never painted the strip right of its buttons"
}
some_window_up() { xdotool search --onlyvisible --name . >/dev/null 2>&1; }
mini_painted() {
    local p
    read -r -a p <<<"$(client_to_screen 160 11)"
    [ "$(screen_pixel "${p[0]}" "${p[1]}")" = "192,192,192" ]
}
