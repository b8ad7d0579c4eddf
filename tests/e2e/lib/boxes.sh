# Message boxes. Sourced by lib.sh.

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
