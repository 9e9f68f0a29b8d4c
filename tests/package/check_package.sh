#!/usr/bin/env bash
# Checks the Debian package: exactly the files an installation needs, the dependencies the
# program has at run time, a valid desktop entry that starts it and takes quorvel:// links, icons
# of the sizes their folders name, valid metainfo, and no lintian error.
#
#     check_package.sh <build/quorvel_VERSION_amd64.deb>
set -euo pipefail
deb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

echo "files"
expected="./usr/bin/quorvel
./usr/share/applications/com.quorvel.desktop.desktop
./usr/share/doc/quorvel/changelog.gz
./usr/share/doc/quorvel/copyright
./usr/share/icons/hicolor/128x128/apps/com.quorvel.desktop.png
./usr/share/icons/hicolor/256x256/apps/com.quorvel.desktop.png
./usr/share/icons/hicolor/32x32/apps/com.quorvel.desktop.png
./usr/share/metainfo/com.quorvel.desktop.metainfo.xml"
# Every file but folders: the program and nothing of the tests or the development build.
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$expected" ] || fail "the package holds
$files
instead of
$expected"

echo "dependencies"
depends=$(dpkg-deb --field "$deb" Depends)
for package in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libsecret-1-0 fonts-noto-cjk fonts-noto-color-emoji gnome-keyring; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done

echo "desktop entry, icons, metainfo"
dpkg-deb --extract "$deb" "$work/root"
entry="$work/root/usr/share/applications/com.quorvel.desktop.desktop"
for line in 'Exec=/usr/bin/quorvel %u' 'Icon=com.quorvel.desktop' \
  'MimeType=x-scheme-handler/quorvel;'; do
  grep -qxF "$line" "$entry" || fail "no '$line' in the desktop entry"
done
desktop-file-validate "$entry" || fail "invalid desktop entry"
for size in 32 128 256; do
  file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/com.quorvel.desktop.png" |
    grep -qF "PNG image data, $size x $size, 8-bit/color RGBA" || fail "the $size px icon is not $size x $size RGBA"
done
appstreamcli validate --no-net --pedantic \
  "$work/root/usr/share/metainfo/com.quorvel.desktop.metainfo.xml" || fail "invalid metainfo"

echo "lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "ok"
