# Who maps what, and when. Sourced by lib.sh.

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
