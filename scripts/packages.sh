# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the other scripts for what they share: installing the Debian packages they name
# when any is missing (apt-get as root, or through sudo for anyone else), a virtual display, and
# the CPU time of a process.

need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "vandrel: installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

BUILD_PACKAGES=(cmake make g++ libx11-dev libxext-dev libxpm-dev)

# start_xvfb [SCREEN]: a virtual display (SCREEN is WIDTHxHEIGHTxDEPTH, 640x480x24 by default)
# on a number the server picks itself and names once it is ready, so that no other server can
# take it meanwhile. Sets XVFB_PID and XVFB_DISPLAY (":N"); fails when the server did not start.
start_xvfb() {
    local named
    named=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-640x480x24}" -nolisten tcp -noreset 3>"$named" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 600); do
        [ -s "$named" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    XVFB_DISPLAY=:$(head -n 1 "$named")
    rm -f "$named"
    [ "$XVFB_DISPLAY" != ":" ]
}

# cpu_ns PID: the nanoseconds of CPU the process has had, as the scheduler counts them.
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }
