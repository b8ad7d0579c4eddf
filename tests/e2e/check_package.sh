#!/usr/bin/env bash
# The Debian package as an archive takes it: CPack builds it from the build folder, and lintian
# --pedantic finds in it no error and no warning (its informational notes go to the log); its
# changelog names the package's version. The icon is in the hicolor theme at 32, 64, 128 and 256
# pixels, each PNG the 32-pixel picture (the MAINICON picture itself) scaled by a whole factor,
# pixel for pixel, and as an SVG of the same pixels; a software catalogue composed from the
# unpacked package (appstreamcli compose) lists both players, each with its icon.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for program in cpack dpkg-deb dpkg-parsechangelog lintian appstreamcli convert compare identify; do
    command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh installs it)"
done
appstreamcli compose --help >/dev/null 2>&1 || fail "appstreamcli compose is not installed (scripts/setup.sh installs it)"

(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK/package") >"$WORK/cpack.log" 2>&1 || fail "cpack: $(tail -3 "$WORK/cpack.log")"
deb=$(ls "$WORK"/package/tonequill_*.deb)

# lintian exits non-zero for errors only; its warnings count here too, so its report is read.
lintian --pedantic --display-info --fail-on none "$deb" >"$WORK/lintian.log" 2>&1 || fail "lintian failed: $(tail -3 "$WORK/lintian.log")"
cat "$WORK/lintian.log" >&2
faults=$(grep -E '^[EW]: ' "$WORK/lintian.log" || true)
[ -z "$faults" ] || fail "lintian: $(head -5 <<<"$faults" | tr '\n' ' ')"

dpkg-deb -x "$deb" "$WORK/root"
doc=$WORK/root/usr/share/doc/tonequill
[ -s "$doc/copyright" ] || fail "the package has no copyright file"
zcat "$doc/changelog.Debian.gz" >"$WORK/changelog"
version=$(dpkg-deb -f "$deb" Version)
logged=$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)
[ "$logged" = "$version" ] || fail "the package is version $version, its changelog's newest entry $logged"

icons=$WORK/root/usr/share/icons/hicolor
small=$icons/32x32/apps/tonequill.png
[ -f "$small" ] || fail "the package has no 32x32 icon"
differ=$(compare -metric AE "$E2E_DIR/../../resources/mainicon.xpm" "$small" null: 2>&1) || true
[ "$differ" = 0 ] || fail "the 32x32 icon is not the MAINICON picture: $differ pixels differ"
for size in 64 128 256; do
    icon=$icons/${size}x$size/apps/tonequill.png
    [ -f "$icon" ] || fail "the package has no ${size}x$size icon"
    [ "$(identify -format %wx%h "$icon")" = "${size}x$size" ] ||
        fail "the ${size}x$size icon is $(identify -format %wx%h "$icon")"
    # The 32-pixel picture with each pixel repeated, and nothing else: no blur at the edges.
    convert "$small" -sample "${size}x$size" "$WORK/expected-$size.png"
    differ=$(compare -metric AE "$WORK/expected-$size.png" "$icon" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "the ${size}x$size icon is not the picture scaled pixel for pixel: $differ pixels differ"
done
svg=$icons/scalable/apps/tonequill.svg
[ -f "$svg" ] || fail "the package has no scalable (SVG) icon"
grep -q 'viewBox="0 0 32 32"' "$svg" || fail "the SVG icon is not drawn on the picture's 32 x 32 grid"
# Its rectangles, one pixel high, cover as many pixels as the picture has opaque ones.
covered=$(grep -o '<rect [^>]*height="1"' "$svg" | sed 's/.*width="\([0-9]*\)".*/\1/' | awk '{n += $1} END {print n + 0}')
opaque=$(convert "$small" -alpha extract -threshold 50% -format '%[fx:round(mean*w*h)]' info:)
[ "$covered" = "$opaque" ] || fail "the SVG icon covers $covered pixels, the picture has $opaque opaque ones"

appstreamcli compose --no-net --origin=tonequill --result-root="$WORK/catalogue" "$WORK/root" >"$WORK/compose.log" 2>&1 ||
    fail "appstreamcli compose: $(grep -m3 -E 'E:|W:|[a-z]+-[a-z-]+$' "$WORK/compose.log" | tr -s ' \n' ' ')"
grep -q 'icon-not-found' "$WORK/compose.log" && fail "appstreamcli compose found no icon: $(cat "$WORK/compose.log")"
catalogue=$(zcat "$WORK"/catalogue/usr/share/swcatalog/xml/tonequill.xml.gz)
for id in org.tonequill.Tonequill org.tonequill.Pipquill; do
    entry=$(sed -n "/<id>$id<\/id>/,/<\/component>/p" <<<"$catalogue")
    [ -n "$entry" ] || fail "the composed catalogue does not list $id"
    for size in 64 128; do
        grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$id.png</icon>" <<<"$entry" ||
            fail "the composed catalogue has no ${size}x$size icon for $id"
    done
done
pass "lintian --pedantic: no error or warning ($(grep -c '^[IPN]: ' "$WORK/lintian.log") notes); version $version; icon at 32 to 256 px and SVG; catalogue lists both players with icons"
