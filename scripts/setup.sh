#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the two players and the tests need.
# Idempotent: packages already present are left alone. Uses sudo only when not root.
set -euo pipefail

packages=(
  # build
  cmake g++ ccache pkg-config make
  libfltk1.3-dev fluid libx11-dev libfontconfig-dev
  libpulse-dev libsdl2-dev libsndfile1-dev libflac-dev libfluidsynth-dev libcdio-dev libcdio-paranoia-dev
  libgtest-dev libxtst-dev libxfixes-dev libsystemd-dev
  # what the players use at run time: fonts of the forms and a General MIDI SoundFont
  fonts-liberation fonts-ocr-b fonts-dejavu-core timgm6mb-soundfont
  # tests: a virtual display, input, screenshots, a real sound server, time and memory
  xvfb xauth xdotool x11-utils xclip imagemagick pulseaudio pulseaudio-utils time
  # xrdb: the X resources of a high-density screen (Xft.dpi) for the check of the scaled windows
  x11-xserver-utils
  # the suite run with both cores kept busy (tests/under-load.sh)
  stress-ng
  # a real window manager, for the check that message boxes are dialogs
  openbox
  # a private session bus and a client of the desktop's media controls
  dbus-daemon dbus-bin playerctl
  # benchmarks: FluidSynth's own command line renders the MIDI floor, cd-paranoia rips the drive floor
  fluidsynth cd-paranoia
  # installing: the validators of the desktop entries and metainfo, what a desktop opens a file
  # type with (gio), and what CPack's Debian package reads its dependencies with
  desktop-file-utils appstream libglib2.0-bin dpkg-dev file
  # the package's checks: Debian's package checker, and a software catalogue composed from the
  # package, which must find both players' icons
  lintian appstream-compose
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
