#!/usr/bin/env bash
# The message box under a real window manager (openbox): Eject on a fresh window brings up the
# exception display, which tells the window manager that it is a modal dialog box of the player's
# window with a fixed size. Openbox then manages it as a dialog that stays with the player's window
# and can be neither resized nor maximised. (Openbox keeps an iconify button on every dialog and
# draws its maximise button in the theme's disabled look: a client cannot ask for less; the
# window-manager check sees that minimising the box brings it back.)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

start_xvfb
start_openbox
start_player SDL_AUDIODRIVER=dummy

click_client 322 76
wait_for 5 window_count "$TITLE" 2 || fail "Eject brought up no message box titled $TITLE"
box=$(visible_windows "$TITLE" | grep -vx "$MAIN_WIN")
managed() { xprop -id "$box" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_CLOSE; }
wait_for 5 managed || fail "openbox did not manage the message box: $(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)"
props=$(xprop -id "$box")
read -r bx by bw bh <<<"$(geometry "$box")"

grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG$' <<<"$props" ||
    fail "the box is not a dialog: $(grep '^_NET_WM_WINDOW_TYPE' <<<"$props" || echo 'no window type')"
grep -q '^_OB_APP_TYPE(UTF8_STRING) = "dialog"$' <<<"$props" ||
    fail "openbox does not manage the box as a dialog: $(grep '^_OB_APP_TYPE' <<<"$props" || echo 'no type')"
owner=$(sed -n 's/^WM_TRANSIENT_FOR(WINDOW): window id # //p' <<<"$props")
[ -n "$owner" ] && [ "$((owner))" -eq "$MAIN_WIN" ] ||
    fail "the box is transient for ${owner:-no window}, not the player's window $(printf '0x%x' "$MAIN_WIN")"
grep -q '^_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_MODAL' <<<"$props" ||
    fail "the box is not modal: $(grep '^_NET_WM_STATE' <<<"$props" || echo 'no state')"
grep -q "program specified minimum size: $bw by $bh" <<<"$props" &&
    grep -q "program specified maximum size: $bw by $bh" <<<"$props" ||
    fail "the box's size ${bw}x$bh is not fixed: $(grep -A4 WM_NORMAL_HINTS <<<"$props" | tr -s ' \n\t' ' ')"
actions=$(grep '^_NET_WM_ALLOWED_ACTIONS' <<<"$props")
for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    ! grep -q "_NET_WM_ACTION_$action" <<<"$actions" || fail "openbox lets the box $action: $actions"
done

pointer_to $((bx + bw / 2)) $((by + bh / 2))
xdotool windowfocus --sync "$box" key Return
wait_for 5 window_count "$TITLE" 1 || fail "Return did not close the message box"

pass "the box is a fixed-size ${bw}x$bh modal dialog of the player's window; openbox allows neither maximising nor resizing it"
