#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A distribution's flags win over the build's own hardening: each flag the caller chooses, in
# either sense, is not chosen again, and the applet builds with warnings as errors.
# tests/flags_test.sh SOURCE_DIR
set -euo pipefail
source=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/../scripts/lib.sh"

# The compile line of main.cpp and the link line of the applet, as a configure with these
# flags would give them.
lines() {
    rm -rf "$tmp/build"
    CXXFLAGS=$1 LDFLAGS=$2 cmake -S "$source" -B "$tmp/build" -DVANDREL_TESTS=OFF \
        -DVANDREL_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
    compile=$(grep -B 1 '"file": ".*/src/main\.cpp"' "$tmp/build/compile_commands.json" | head -n 1)
    link=$(cat "$tmp/build/CMakeFiles/vandrel.dir/link.txt")
}
count() { grep -o -- "$1" <<<"$2" | wc -l; }

lines "" ""
[ "$(count '-D_FORTIFY_SOURCE=2' "$compile")" -eq 1 ] || fail "no fortify of its own: $compile"
[ "$(count '-fstack-protector-strong' "$compile")" -eq 1 ] || fail "no stack protector: $compile"
[ "$(count 'relro' "$link")" -eq 1 ] && [ "$(count 'z,now' "$link")" -eq 1 ] || fail "link: $link"

lines "-O2 -fno-stack-protector -fcf-protection=none" "-Wl,-z,norelro"
[ "$(count 'stack-protector' "$compile")" -eq 1 ] || fail "stack protector chosen again: $compile"
[ "$(count 'cf-protection' "$compile")" -eq 1 ] || fail "cf-protection chosen again: $compile"
[ "$(count 'relro' "$link")" -eq 1 ] || fail "relro chosen again: $link"

# Fortified at level 3, as newer distributions build: one definition, and it builds cleanly.
lines "-O2 -D_FORTIFY_SOURCE=3" ""
[ "$(count '_FORTIFY_SOURCE' "$compile")" -eq 1 ] || fail "fortify defined twice: $compile"
cmake --build "$tmp/build" --target vandrel -j"$(nproc)" >"$tmp/log" 2>&1 ||
    fail "build with -D_FORTIFY_SOURCE=3: $(grep -m 5 -E 'error|warning' "$tmp/log")"
hardened "$tmp/build/vandrel" >"$tmp/check" || fail "hardening-check: $(cat "$tmp/check")"
echo "the caller's flags stand; fortified at level 3 it builds and passes hardening-check"
