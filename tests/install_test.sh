#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs into a scratch prefix and packages a .deb, as a user or a packager would, and holds the
# package to what Debian asks of one: lintian-clean, hardened, complete, its page readable.
# tests/install_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Into a prefix that holds a folder of its own before: uninstalling takes away what the install
# made, that folder stays.
mkdir -p "$tmp/prefix/share/man/man1"
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
[ -x "$tmp/prefix/bin/vandrel" ] || fail "bin/vandrel not installed"
page="$tmp/prefix/share/man/man1/vandrel.1.gz"
[ -f "$page" ] || fail "share/man/man1/vandrel.1.gz not installed"
desktop="$tmp/prefix/share/applications/vandrel.desktop"
metainfo="$tmp/prefix/share/metainfo/org.vandrel.vandrel.metainfo.xml"
icon="$tmp/prefix/share/icons/hicolor/64x64/apps/vandrel.png"
for file in "$desktop" "$metainfo" "$icon"; do [ -f "$file" ] || fail "$file not installed"; done
said=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$said" ] || fail "desktop-file-validate: $said"
# AppStream 1.0 (Debian 13) asks for a homepage, which vandrel does not have yet, and for the
# developer in a tag that 0.16 (Debian 12) does not know: nothing else may be said.
said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1 |
    grep -v -e ':~: url-homepage-missing$' -e ':~: developer-info-missing$' -e '^$' \
        -e 'Validation was successful' -e 'Validation failed: warnings: 1\(, infos: 1\)\?$' || true)
[ -z "$said" ] || fail "appstreamcli: $said"
[ "$(file -b "$icon" | cut -d, -f1-2)" = "PNG image data, 64 x 64" ] || fail "icon: $(file -b "$icon")"

# The installed binary is the applet: a display that no server holds gets its own message, within
# a bound should it hang.
. "$here/../scripts/lib.sh"
display=$(unused_display) || fail "no display number is free to stand for an unreachable one"
set +e
message=$(timeout 30 "$tmp/prefix/bin/vandrel" -display "$display" 80 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] && [ "$message" = "$tmp/prefix/bin/vandrel: can't open display $display" ] ||
    fail "installed binary answered '$message' with status $status"

# The page: no warnings from man, groff or mandoc, a date mandoc reads, short source lines.
zcat "$page" >"$tmp/vandrel.1"
warnings=$( { man --warnings -l "$page" >/dev/null; groff -ww -man -z "$tmp/vandrel.1";
              mandoc -Tlint "$tmp/vandrel.1"; } 2>&1)
[ -z "$warnings" ] || fail "man page warnings: $warnings"
long=$(awk 'length > 80 {print FNR}' "$tmp/vandrel.1")
[ -z "$long" ] || fail "man page source lines over 80 characters: $long"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES DESKS ACCURACY; do
    grep -q "^\.SH \"\?$section\"\?$" "$tmp/vandrel.1" || fail "man page lacks $section"
done

cmake --build "$build" --target uninstall >/dev/null
left=$(cd "$tmp/prefix" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./share ./share/man ./share/man/man1 " ] || fail "left after uninstalling: $left"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >/dev/null
deb=$(ls "$tmp"/package/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in ./usr/bin/vandrel ./usr/share/man/man1/vandrel.1.gz \
    ./usr/share/doc/vandrel/copyright ./usr/share/doc/vandrel/changelog.gz \
    ./usr/share/doc/vandrel/README.md ./usr/share/doc/vandrel/docs/OBSERVING.md \
    ./usr/share/doc/vandrel/docs/DESKS.md ./usr/share/applications/vandrel.desktop \
    ./usr/share/metainfo/org.vandrel.vandrel.metainfo.xml \
    ./usr/share/icons/hicolor/64x64/apps/vandrel.png; do
    grep -qx "$file" <<<"$contents" || fail "package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
# Computed by dpkg-shlibdeps, so the C library is there, with its version.
grep -qF 'libc6 (>= ' <<<"$depends" || fail "Depends lacks a versioned libc6: $depends"
# Debian 13 names a library whose ABI changed with 64-bit time_t with "t64" after it.
for library in libx11-6 libxext6 libxpm4 libnova-0.16-0; do
    grep -qwE "${library//./\\.}(t64)?" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Suggests)" = "openbox | fluxbox | wmaker" ] || fail "Suggests"

# lintian: every tag it gives must be one the allow list explains. It exits 1 when it gives an
# error tag, which the list then answers; any other status means it did not run or broke down
# (127: it is not installed), and finding no tags then would prove nothing.
set +e
lintian --pedantic -I --no-tag-display-limit "$deb" >"$tmp/lintian" 2>&1
status=$?
set -e
[ "$status" -le 1 ] || fail "lintian ended with status $status: $(tail -n 3 "$tmp/lintian")"
unexplained=$(unexplained_lintian "$tmp/lintian")
[ -z "$unexplained" ] || fail "lintian: $unexplained"
tags=$(awk '/^[EWIPX]: vandrel/ {print $3 == "source:" ? $4 : $3}' "$tmp/lintian" | sort -u)

# Extracted as dpkg would install it: hardened binary, a page man reads without a word.
dpkg-deb -x "$deb" "$tmp/root"
# Control-flow protection is checked by its instrumentation, which hardening-check cannot see.
bin="$tmp/root/usr/bin/vandrel"
hardened "$bin" >"$tmp/hardening" || fail "hardening-check: $(cat "$tmp/hardening")"
landings=$(objdump -d "$bin" | grep -c endbr64 || true)
[ "$landings" -gt 20 ] || fail "$landings endbr64 landing pads: built without -fcf-protection"
warnings=$(man --warnings -l "$tmp/root/usr/share/man/man1/vandrel.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "installed page: $warnings"
sections=$(readelf -S -W "$tmp/root/usr/bin/vandrel" | awk '{print $2}')
! grep -qx -e '.comment' -e '.note' <<<"$sections" || fail "binary keeps .comment or .note"
echo "installed and packaged $(basename "$deb"), Depends: $depends"
echo "lintian: ${tags:-no tags}"
