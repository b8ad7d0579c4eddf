# The virtual display and what is on it: Xvfb, the window managers, the windows by name, the
# pointer and clicks in client coordinates, screenshots and their pixels. Sourced by lib.sh.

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
    tool taskbar_wm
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

# visible_windows NAME: ids of the mapped windows whose WM_NAME is exactly NAME.
visible_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# window_count NAME N: exactly N such windows are mapped.
window_count() { [ "$(visible_windows "$1" | grep -c .)" -eq "$2" ]; }

# all_windows [EXCEPT]: the names of every mapped, named window (but the window EXCEPT), each in
# quotes.
all_windows() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$w" = "${1:-}" ] || printf '"%s" ' "$(xdotool getwindowname "$w")"
    done
}

# menu_window: the id of the pop-up menu that is showing, or nothing. FLTK shows a menu as a mapped
# override-redirect window without a name.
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
menu_up() { [ -n "$(menu_window)" ]; }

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

# click_client X Y [BUTTON]: moves the pointer to a client point of the main window and clicks a
# mouse button there (1 left, the default; 3 right).
click_client() {
    local p
    read -r -a p <<<"$(client_to_screen "$1" "$2")"
    pointer_to "${p[0]}" "${p[1]}"
    xdotool click "${3:-1}"
}

park_pointer() { pointer_to 1200 1000; }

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
