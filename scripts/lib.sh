# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the scripts for what they share, one way each: installing missing Debian packages,
# a current build, a virtual display and Openbox on it, windows and their pictures, a bounded
# wait, libfaketime, and the CPU and memory of a process.

# The layer shell's XML comes with the Rust crates of the wlroots protocols, which Debian 13 split
# into a package of their own; Debian 12 has them in librust-wayland-protocols-dev.
if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" = 12 ]; then
    LAYER_SHELL_PACKAGE=librust-wayland-protocols-dev
else
    LAYER_SHELL_PACKAGE=librust-wayland-protocols-wlr-dev
fi
# wayland_desks: the compositors with the layer shell that the release has besides sway: labwc
# from Debian 13 on.
wayland_desks() { [ "$LAYER_SHELL_PACKAGE" = librust-wayland-protocols-dev ] || echo labwc; }
BUILD_PACKAGES=(cmake make g++ pkgconf libx11-dev libxext-dev libxpm-dev libnova-dev
    libwayland-dev wayland-protocols "$LAYER_SHELL_PACKAGE")

# as_root COMMAND...: runs it as root: directly for root, through sudo for anyone else. The one
# way the scripts do what only root may (installing and removing packages); nothing else runs as
# root, so that the build folders stay the user's.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# need_packages PACKAGE...: installs those that are missing, through as_root.
need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "vandrel: installing ${missing[*]}" >&2
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_current DIR "TARGET..." [CMAKE_OPTION...]: the targets of the build in DIR brought up to
# date with the sources, quietly. DIR is configured when it has never been, or when options are
# given; a build configured before keeps its options otherwise.
build_current() {
    local dir=$1 targets=() t
    for t in $2; do targets+=(--target "$t"); done
    shift 2
    if [ ! -f "$dir/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        cmake -S . -B "$dir" "$@" >/dev/null
    fi
    cmake --build "$dir" "${targets[@]}" -j"$(nproc)" >/dev/null
}

# within SECONDS COMMAND...: succeeds once COMMAND does, polled every 50 ms; fails after SECONDS.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# start_xvfb [SCREEN]: a virtual display (SCREEN is WIDTHxHEIGHTxDEPTH, 640x480x24 by default)
# on a number the server picks itself and names once it is ready, so that no other server can
# take it meanwhile. Sets XVFB_PID and XVFB_DISPLAY (":N"); fails when the server did not start.
start_xvfb() {
    local named
    named=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-640x480x24}" -nolisten tcp -noreset 3>"$named" 2>/dev/null &
    XVFB_PID=$!
    server_named() { [ -s "$named" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }
    within 30 server_named || true
    XVFB_DISPLAY=:$(head -n 1 "$named")
    rm -f "$named"
    [ "$XVFB_DISPLAY" != ":" ]
}

# unused_display: a display name that no server holds, to stand for an unreachable one: a number
# well above those that servers started by -displayfd take, with neither a lock file nor a
# socket, in the file system or the abstract namespace.
unused_display() {
    local n
    for n in $(seq 900 999); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        echo ":$n"
        return 0
    done
    return 1
}

# end_processes PID...: ends them and reaps those that are this shell's children; one already
# gone is no error.
end_processes() {
    [ $# -gt 0 ] || return 0
    kill "$@" 2>/dev/null || true
    wait "$@" 2>/dev/null || true
}

# stop_xvfb [PID]: ends the server that start_xvfb started last, or the one given.
stop_xvfb() {
    local pid=${1:-${XVFB_PID:-}}
    [ -z "$pid" ] || end_processes "$pid"
}

# SESSION_USER: who runs a Wayland compositor and its programs when root runs the script, since
# sway refuses root; start_sway makes it. "${AS_SESSION[@]}" COMMAND... runs the command so (as
# anyone else, as that one), through setpriv, which becomes the command, so that $! of one
# started with & is the command's.
SESSION_USER=vandrel-test
AS_SESSION=()
if [ "$(id -u)" -eq 0 ]; then
    AS_SESSION=(setpriv --reuid "$SESSION_USER" --regid "$SESSION_USER" --init-groups --)
fi

# start_sway RUNTIME [xwayland]: sway on its headless backend, one output of 640x480 drawn by
# pixman, its runtime folder RUNTIME (made here, the session user's, mode 0700), with XWayland
# only when asked. Sets SWAY_PID and SESSION_ENV (the session's environment, for env); fails
# when sway did not start. A program the session user runs must be reachable by that user: a
# checkout may sit in a home of mode 0700, so copy it into RUNTIME.
start_sway() {
    local runtime=$1 xwayland=${2:-disable}
    [ "$xwayland" = xwayland ] && xwayland=enable
    mkdir -p "$runtime"
    if [ "$(id -u)" -eq 0 ]; then
        id "$SESSION_USER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$SESSION_USER"
        chown "$SESSION_USER:" "$runtime"
    fi
    chmod 0700 "$runtime"
    printf 'output HEADLESS-1 resolution 640x480\nxwayland %s\n' "$xwayland" >"$runtime/config"
    chmod 0644 "$runtime/config"
    "${AS_SESSION[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin XDG_RUNTIME_DIR="$runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
    SWAY_PID=$!
    sway_ready() {
        ! kill -0 "$SWAY_PID" 2>/dev/null ||
            { ls "$runtime"/sway-ipc.* && ls "$runtime"/wayland-[0-9]; } >/dev/null 2>&1
    }
    within 30 sway_ready && kill -0 "$SWAY_PID" 2>/dev/null || return 1
    local wayland
    wayland=$(basename "$(ls "$runtime"/wayland-[0-9] | head -n 1)")
    SESSION_ENV=(XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$wayland"
        SWAYSOCK="$(ls "$runtime"/sway-ipc.* | head -n 1)")
}

# sway_screen OUT.ppm: what the screen of the session start_sway started shows, through grim;
# fails when it cannot be read.
sway_screen() { "${AS_SESSION[@]}" env "${SESSION_ENV[@]}" grim -t ppm - 2>/dev/null >"$1"; }

# parent_of WINDOW: the id of its parent, nothing when it is gone.
parent_of() { xwininfo -id "$1" -children 2>/dev/null | awk '/Parent window id:/ {print $4}'; }

# root_window: the id of $DISPLAY's root window.
root_window() { xwininfo -root | awk '/Window id:/ {print $4}'; }

# window_of_class NAME: the id of the first window in $DISPLAY's tree whose WM_CLASS name is NAME
# or ends in /NAME (an applet started by its path is named so); nothing when there is none.
window_of_class() {
    xwininfo -root -tree 2>/dev/null | awk -v want="$1" 'match($0, /\("[^"]*"/) {
        name = substr($0, RSTART + 2, RLENGTH - 3)
        if (name == want || substr(name, length(name) - length(want)) == "/" want) {print $1; exit}
    }'
}

# icon_window_of WINDOW: the icon window its WM_HINTS name, nothing when they name none.
icon_window_of() {
    xprop -id "$1" WM_HINTS 2>/dev/null | awk '/window id # to use for icon/ {print $NF}'
}

# docked MAIN: whether the dock applet whose main window is MAIN is docked: its icon window is
# shown inside the window manager's dock (neither on the root nor in MAIN), and MAIN is not left
# bare on the root, where it would cover the tile. Sets DOCKED_ICON.
docked() {
    local root parent
    root=$(root_window)
    DOCKED_ICON=$(icon_window_of "$1")
    [ -n "$DOCKED_ICON" ] || return 1
    parent=$(parent_of "$DOCKED_ICON")
    [ -n "$parent" ] && [ "$parent" != "$root" ] && [ $((parent)) -ne $(($1)) ] &&
        [ "$(parent_of "$1")" != "$root" ] &&
        xwininfo -id "$DOCKED_ICON" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# window_ppm WINDOW OUT.ppm: what the window shows now, through xwd; fails when it cannot be read.
window_ppm() { xwd -id "$1" -silent -nobdrs 2>/dev/null | xwdtopnm >"$2" 2>/dev/null; }

# face_shown PICTURE.ppm: whether the picture of a tile or window shows a composed face: the
# colours that every frame holds whatever the moment (the disk's yellow and amber, the caption's
# teal and dark teal, the panel's grey edge), where a window not yet painted shows one or two,
# and not the faint pixel that only the sheet as loaded holds, which an expose can show before
# the first frame. The satellites and the spot come and go, so their colours are no sign.
face_shown() {
    local colours rgb
    colours=$(ppmhist -noheader "$1" 2>/dev/null | awk '{print $1, $2, $3}')
    for rgb in "255 255 0" "255 200 0" "121 189 191" "20 32 32" "208 208 208"; do
        grep -qx "$rgb" <<<"$colours" || return 1
    done
    ! grep -qx "32 50 51" <<<"$colours"
}

# same_panel PICTURE FACE: whether the 56x56 panel of a 64x64 picture (PNG or PPM), the part
# of the tile its shape shows, is the panel of the picture FACE pixel for pixel.
same_panel() {
    local seen want
    seen=$(mktemp) want=$(mktemp)
    anytopnm "$1" 2>/dev/null | pamcut -left 4 -top 4 -width 56 -height 56 >"$seen" 2>/dev/null
    anytopnm "$2" 2>/dev/null | pamcut -left 4 -top 4 -width 56 -height 56 >"$want" 2>/dev/null
    local status=0
    [ -s "$seen" ] && cmp -s "$seen" "$want" || status=1
    rm -f "$seen" "$want"
    return $status
}

# window_png WINDOW OUT.png: the same as a PNG.
window_png() {
    local ppm
    ppm=$(mktemp)
    window_ppm "$1" "$ppm" && pnmtopng "$ppm" >"$2"
    local status=$?
    rm -f "$ppm"
    return $status
}

# start_openbox HOME: Openbox on $DISPLAY with HOME as its home, returned from once it frames a
# probe window: it says it runs a moment before it manages windows, and answers a map made in
# that gap late or not at all. Sets OPENBOX_PID. Fails with a line on standard error when no
# window can be shown, or when Openbox frames none within 60 s; its log is HOME/openbox.log.
start_openbox() {
    local home=$1 probe_pid= root
    # The probe is a client that stays: a server started without -noreset resets each time its
    # last client leaves, refusing whoever connects meanwhile, so it is started again until it
    # shows.
    probe_shown() {
        if [ -z "$probe_pid" ] || ! kill -0 "$probe_pid" 2>/dev/null; then
            xlogo -title vandrel-probe -geometry 32x32+100+100 >"$home/xlogo.log" 2>&1 &
            probe_pid=$!
        fi
        xwininfo -name vandrel-probe >/dev/null 2>&1
    }
    probe_framed() {
        local probe parent
        probe=$(xwininfo -name vandrel-probe 2>/dev/null | awk '/Window id:/ {print $4}')
        [ -n "$probe" ] || return 1
        parent=$(parent_of "$probe")
        [ -n "$parent" ] && [ "$parent" != "$root" ]
    }
    if ! within 30 probe_shown; then
        [ -z "$probe_pid" ] || end_processes "$probe_pid"
        echo "no window could be shown: $(cat "$home/xlogo.log")" >&2
        return 1
    fi
    root=$(root_window)
    HOME=$home openbox --sm-disable >"$home/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    if ! within 60 probe_framed; then
        end_processes "$probe_pid"
        echo "Openbox did not start managing windows: $(cat "$home/openbox.log")" >&2
        return 1
    fi
    end_processes "$probe_pid"
}

# unexplained_lintian LOG: the lines of lintian's output in LOG whose tags tests/lintian-allowed
# does not explain; nothing when every tag is explained.
unexplained_lintian() {
    local allowed
    allowed=$(awk '!/^#/ && NF {print $1}' "$(dirname "${BASH_SOURCE[0]}")/../tests/lintian-allowed")
    awk -v allowed="$allowed" 'BEGIN { n = split(allowed, a, "\n"); for (i = 1; i <= n; i++) ok[a[i]] = 1 }
        /^[EWIPX]: vandrel/ { tag = $3 == "source:" ? $4 : $3; if (!(tag in ok)) print }' "$1"
}

# hardened BINARY: hardening-check's verdict on a binary of ours, its report on standard output.
# Two lines are left to the tests: control-flow protection is compiled in, but the ELF property
# hardening-check reads is dropped by the linker because Debian's C start files lack it (every
# binary of Debian 12 and 13 fails that line), so the tests count its landing pads instead; and
# branch protection is arm64's, which Debian 13's hardening-check asks of an amd64 binary too.
hardened() {
    local leave=(--nocfprotection) help
    help=$(hardening-check --help 2>&1 || true)
    ! grep -q -- --nobranchprotection <<<"$help" || leave+=(--nobranchprotection)
    hardening-check "${leave[@]}" "$1"
}

# fake_time_library: the path of libfaketime as its Debian package installs it, as the tests
# find it too; nothing when it is not installed.
fake_time_library() { dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n 1; }

# cpu_ns PID: the nanoseconds of CPU the process has had, user and kernel, as the scheduler
# counts them.
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }

# resident_kib PID: its resident set in KiB.
resident_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
