#!/usr/bin/env bash
# The clock repaints over the progress bar without harm. The clock's box reaches down into the bar's
# top rows; while a long file plays, the clock changes every second and the bar only every few
# seconds, so a clock repaint that wiped the bar's top edge would stay on the screen for a while.
# Every grab of the display while the clock changes must show the bar's top edge under the clock
# exactly like the rest of that edge.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

seconds=300
tool pcmtool
"$TOOL" write "$WORK/long.wav" "$seconds" >/dev/null

start_xvfb
start_player SDL_AUDIODRIVER=dummy

# The grabbed box: from the clock's top-left corner (client 75,18) to the bar's top edge (client
# row 50), 276 pixels across; in it, the clock at 0,0 (92 x 32), the edge under the clock from 1,32
# and the same edge well right of the clock from 185,32 (90 pixels each).
read -r gx gy <<<"$(client_to_screen 75 18)"
grab() { import -window root -crop "276x33+$gx+$gy" +repage "$1"; }

grab "$WORK/grab0.png"
region "$WORK/grab0.png" 0 0 92 32 "$WORK/clock0.rgb"
open_wav "$WORK/long.wav"
click_client 131 76 # Play

changes=0 grabs=0
deadline=$(($(date +%s%N) + 20 * 1000000000))
while [ "$changes" -lt 4 ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || fail "the clock changed $changes times in 20 s of playing; expected 4"
    grabs=$((grabs + 1))
    grab "$WORK/grab$grabs.png"
    region "$WORK/grab$grabs.png" 1 32 90 1 "$WORK/under.rgb"
    region "$WORK/grab$grabs.png" 185 32 90 1 "$WORK/beyond.rgb"
    cmp -s "$WORK/under.rgb" "$WORK/beyond.rgb" ||
        fail "grab $grabs (after $changes clock changes): the bar's top edge under the clock differs from the rest of it"
    region "$WORK/grab$grabs.png" 0 0 92 32 "$WORK/clock$grabs.rgb"
    cmp -s "$WORK/clock$((grabs - 1)).rgb" "$WORK/clock$grabs.rgb" || changes=$((changes + 1))
done

edge=$(od -An -tu1 -N3 "$WORK/under.rgb" | awk '{print $1 "," $2 "," $3}')
[ "$edge" = "128,128,128" ] || fail "the bar's top edge is ($edge); expected the sunken edge's shadow (128,128,128)"

pass "the bar's edge under the clock intact in $grabs grabs while the clock changed $changes times"
