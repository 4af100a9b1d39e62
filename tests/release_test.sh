#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The release as a user gets it: scripts/release's tarball of HEAD unpacks into one folder that
# configures, builds, tests and installs out of its tree; every place that names the version
# names the project's. Skipped (77) outside a git checkout, as in an unpacked tarball.
# tests/release_test.sh SOURCE_DIR
set -euo pipefail
source=$1
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || exit 77
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^project(vandrel VERSION \([0-9][0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$(cd "$source" && dpkg-parsechangelog -S Version)" = "$version" ] ||
    fail "debian/changelog is not at $version"
grep -q "<release version=\"$version\"" "$source/data/org.vandrel.vandrel.metainfo.xml" ||
    fail "the metainfo has no release $version"
grep -q "^\.TH VANDREL 1 [0-9-]* \"vandrel $version\"" "$source/docs/vandrel.1" ||
    fail "the man page is not of $version"
grep -q "^vandrel $version, " "$source/NEWS" || fail "NEWS says nothing of $version"

tarball=$("$source/scripts/release" "$tmp" 2>/dev/null)
[ "$(basename "$tarball")" = "vandrel-$version.tar.gz" ] || fail "tarball named $tarball"
[ "$("$source/scripts/release" "$tmp/again" 2>/dev/null | xargs cat | md5sum)" = "$(md5sum <"$tarball")" ] ||
    fail "two tarballs of one commit differ"
tops=$(tar -tzf "$tarball" | cut -d/ -f1 | sort -u)
[ "$tops" = "vandrel-$version" ] || fail "the tarball does not unpack into one folder: $tops"
! tar -tzf "$tarball" | grep -qE '/(build[^/]*|\.git|\.ci)/' || fail "the tarball holds builds or repository files"

tar -xzf "$tarball" -C "$tmp"
tree="$tmp/vandrel-$version"
cmake -S "$tree" -B "$tmp/build" -DVANDREL_TESTS=ON >"$tmp/log" 2>&1 || fail "configure: $(tail "$tmp/log")"
cmake --build "$tmp/build" -j"$(nproc)" --target vandrel compressed_docs ephemeris_test cmdline_test >"$tmp/log" 2>&1 ||
    fail "build: $(tail "$tmp/log")"
(cd "$tmp/build" && ctest -R '^(SpotArgument|Dates|CommandLine|TimeBase|ReduceAngle|Ephemeris)' \
    --no-tests=error >"$tmp/log" 2>&1) || fail "tests: $(tail "$tmp/log")"
DESTDIR="$tmp/root" cmake --install "$tmp/build" --prefix /usr >/dev/null
for file in usr/bin/vandrel usr/share/man/man1/vandrel.1.gz usr/share/doc/vandrel/NEWS \
    usr/share/applications/vandrel.desktop usr/share/icons/hicolor/64x64/apps/vandrel.png; do
    [ -e "$tmp/root/$file" ] || fail "the install lacks /$file"
done
[ "$("$tmp/root/usr/bin/vandrel" --version)" = "vandrel $version" ] || fail "--version"
[ -z "$(find "$tree" -newer "$tarball" -print -quit)" ] || fail "the build wrote into the source tree"
echo "vandrel-$version.tar.gz unpacks, builds, tests and installs out of tree"
