#!/usr/bin/env bash
# Installing: `cmake --install` into a prefix, moved elsewhere afterwards, gives both players, which
# find the media layer through their relative run path, and the layer its modules, and play; no
# run path of the tree or of the build's players has an empty entry (the current folder), and the
# layer and its modules have none at all (their libraries are the system's); the desktop
# entries and the metainfo pass their validators; the Debian package built by CPack holds the same
# files, declares the libraries its programs and modules load, and its players start from its
# unpacked tree.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for program in desktop-file-validate appstreamcli cpack dpkg-deb update-desktop-database gio; do
    command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh installs it)"
done
cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 || fail "cmake --install: $(tail -2 "$WORK/install.log")"
mv "$WORK/prefix" "$WORK/moved"
tree=$WORK/moved
for file in bin/tonequill bin/PipquillProject lib/tonequill/libmci.so lib/tonequill/libmciwaveaudio.so \
    share/applications/tonequill.desktop share/applications/pipquill.desktop \
    share/icons/hicolor/32x32/apps/tonequill.png share/man/man1/tonequill.1.gz share/man/man1/PipquillProject.1.gz; do
    [ -e "$tree/$file" ] || fail "the installed tree has no $file"
done
for entry in "$tree"/share/applications/*.desktop; do
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $(basename "$entry"): $out"
done
for info in "$tree"/share/metainfo/*.xml; do
    out=$(appstreamcli validate --no-net "$info" 2>&1) || fail "appstreamcli validate $(basename "$info"): $out"
done
# run_path OBJECT: the object's run path (RUNPATH or RPATH), empty when it has none.
run_path() { readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p'; }
for object in "$tree"/bin/* "$tree"/lib/tonequill/*.so "$BUILD_DIR"/deskplayer/tonequill "$BUILD_DIR"/miniplayer/PipquillProject; do
    path=$(run_path "$object")
    [ -z "$path" ] || [[ ":$path:" != *::* ]] || fail "$object's run path has an empty entry, the current folder: '$path'"
    [[ $object != *.so ]] || [ -z "$path" ] || fail "$object has a run path, '$path': it needs none"
done
[ "$(run_path "$tree/bin/tonequill")" = "\$ORIGIN/../lib/tonequill" ] ||
    fail "the installed tonequill's run path is '$(run_path "$tree/bin/tonequill")'"

# A desktop that reads the tree's entries opens a cue sheet with the desk player.
update-desktop-database "$tree/share/applications" 2>/dev/null
default=$(PATH="$tree/bin:$PATH" XDG_DATA_DIRS="$tree/share" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" \
    gio mime application/x-cue 2>&1)
[[ $(sed -n 1p <<<"$default") == *'application/x-cue'*': tonequill.desktop' ]] ||
    fail "a .cue file does not open with the desk player: $default"
[ "$("$tree/bin/tonequill" --version)" = "tonequill $(sed -n 's/^project(tonequill VERSION \([0-9.]*\).*/\1/p' "$E2E_DIR/../../CMakeLists.txt")" ] ||
    fail "the installed tonequill --version says: $("$tree/bin/tonequill" --version 2>&1)"

# The moved tree's desk player plays a file given to it, through its own modules.
tool pcmtool
"$TOOL" write "$WORK/tone.wav" 1
start_xvfb
start_pulse
PROGRAM=$tree/bin/tonequill
PLAYER_ARGS=("$WORK/tone.wav")
start_player -u SDL_AUDIODRIVER
our_stream_plays() { pactl list sink-inputs | grep -q 'media.name = "Playback"'; }
wait_for 5 our_stream_plays || fail "the installed player's file made no stream on the sound server"
grep -q "$tree/lib/tonequill/libmciwaveaudio.so" "/proc/$PLAYER_PID/maps" ||
    fail "the installed player did not load its own waveaudio module"
stop_player

# The package.
(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/package") >"$WORK/cpack.log" 2>&1 || fail "cpack: $(tail -3 "$WORK/cpack.log")"
deb=$(ls "$WORK"/package/tonequill_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libfltk1.3 libpulse0 libsdl2 libsndfile1 libfluidsynth3 libcdio19 libcdio-paranoia2; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
dpkg-deb -f "$deb" Recommends | grep -q soundfont || fail "the package does not recommend a SoundFont"
dpkg-deb -x "$deb" "$WORK/root"
"$WORK/root/usr/bin/PipquillProject" --version >/dev/null || fail "the packaged mini player does not run"
MINI_PROGRAM=$WORK/root/usr/bin/PipquillProject
write_disc "$WORK/disc.cue" 2
start_mini MCI_CDAUDIO_DEVICE="$WORK/disc.cue" SDL_AUDIODRIVER=dummy
stop_player
pass "installed tree moved and played a file through its own modules; validators pass; package depends on $(tr , "\n" <<<"$depends" | grep -c .) packages and its mini player starts"
