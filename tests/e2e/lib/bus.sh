# The session bus and the desktop's media controls on it. Sourced by lib.sh.

# start_session_bus: starts a private session bus and exports its address for the programs started
# afterwards (the checks otherwise run without one, as in a bare X session).
start_session_bus() {
    command -v dbus-daemon >/dev/null && command -v playerctl >/dev/null ||
        fail "dbus-daemon or playerctl is not installed (scripts/setup.sh installs them)"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus.address" >"$WORK/bus.log" 2>&1 &
    started $!
    wait_for 10 grep -q . "$WORK/bus.address" || fail "the session bus did not start: $(tail -2 "$WORK/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

# on_bus NAME: a media player of that name answers on the session bus.
on_bus() { playerctl --list-all 2>/dev/null | grep -qx "$1"; }

# ctl NAME ARGS...: playerctl on that player, at most 5 s.
ctl() {
    local name=$1
    shift
    timeout 5 playerctl --player="$name" "$@"
}

# says NAME EXPECTED ARGS...: `ctl NAME ARGS...` prints EXPECTED.
says() {
    local name=$1 expected=$2
    shift 2
    [ "$(ctl "$name" "$@" 2>/dev/null)" = "$expected" ]
}

# call NAME METHOD: calls a method of the player interface straight, as a media key does, whatever
# the player says it can do (playerctl leaves out what the player says it cannot).
call() {
    timeout 5 dbus-send --session --type=method_call --dest="org.mpris.MediaPlayer2.$1" /org/mpris/MediaPlayer2 \
        "org.mpris.MediaPlayer2.Player.$2"
}

# property NAME PROPERTY: prints a property of the player interface as dbus-send shows its value
# ("boolean true", "string \"Playing\"").
property() {
    timeout 5 dbus-send --session --print-reply --dest="org.mpris.MediaPlayer2.$1" /org/mpris/MediaPlayer2 \
        org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$2" |
        awk '/variant/ { $1 = ""; sub(/^ +/, ""); print }'
}
