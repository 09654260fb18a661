#!/usr/bin/env bash
# Installs a package on a fresh Debian 12 as a new user would, and starts ZEMPRA from its desktop
# entry: a minimal Debian 12 made with debootstrap from Debian's mirror (needs root and the network),
# `apt install ./zempra_….deb` in it, then, as a new user on a virtual display, the desktop entry's
# command with a simulated generator; takes a screenshot, quits in order, checks the settings landed
# in ~/.config/zempra, then removes the package.
#
# Usage: sudo scripts/package-check.sh <package.deb> [work folder, default /tmp/zempra-debian12]
# The Debian 12 tree is kept in the work folder and reused by the next run.
set -euo pipefail
fail() { echo "package-check: FAIL: $*" >&2; exit 1; }

DEB=$(readlink -f "${1:?usage: $0 <package.deb> [work folder]}")
WORK=${2:-/tmp/zempra-debian12}
ROOT=$WORK/root
[ "$(id -u)" -eq 0 ] || fail "run as root (debootstrap and chroot)"
for tool in debootstrap Xvfb openbox xdotool wmctrl import; do
    command -v "$tool" >/dev/null || fail "$tool not found (apt-get install debootstrap; scripts/setup.sh for the rest)"
done
mkdir -p "$WORK"

if [ ! -x "$ROOT/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$ROOT" http://deb.debian.org/debian >"$WORK/debootstrap.log" 2>&1 ||
        fail "debootstrap failed, see $WORK/debootstrap.log"
fi
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
DISPLAY_NO=${ZEMPRA_CHECK_DISPLAY:-69}
XPID="" WMPID=""
cleanup() {
    [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    umount "$ROOT/tmp/.X11-unix" 2>/dev/null
    umount "$ROOT/proc" 2>/dev/null
    true
}
trap cleanup EXIT
mount -t proc proc "$ROOT/proc"

cp "$DEB" "$ROOT/tmp/"
chroot "$ROOT" sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y /tmp/$(basename "$DEB")" \
    >"$WORK/apt.log" 2>&1 || fail "apt install failed, see $WORK/apt.log"
chroot "$ROOT" dpkg -s zempra | grep -q "Status: install ok installed" || fail "zempra not installed"

Xvfb ":$DISPLAY_NO" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XPID=$!
sleep 2
DISPLAY=":$DISPLAY_NO" openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WMPID=$!
mkdir -p "$ROOT/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix"

chroot "$ROOT" id zempra-user >/dev/null 2>&1 || chroot "$ROOT" useradd -m zempra-user
chroot "$ROOT" rm -rf /home/zempra-user/.config/zempra
EXEC=$(sed -n 's/^Exec=//p' "$ROOT/usr/share/applications/example.rqinstruments.zempra.desktop")
[ -n "$EXEC" ] || fail "no Exec line in the desktop entry"
chroot "$ROOT" su - zempra-user -c "DISPLAY=:$DISPLAY_NO ZEMPRA_VISA_SIM=RQ7320 $EXEC" >"$WORK/zempra.log" 2>&1 &
APP=$!   # chroot, then su, waits for the program
export DISPLAY=":$DISPLAY_NO"
for _ in $(seq 1 150); do
    wmctrl -l 2>/dev/null | grep -q "ZEMPRA version 2.0$" && break
    sleep 0.2
done
wmctrl -l | grep -q "ZEMPRA version 2.0$" || { cat "$WORK/zempra.log" >&2; fail "the main window did not appear"; }
sleep 1
import -window root "$WORK/zempra.png"
wmctrl -c "ZEMPRA version 2.0"
sleep 2
xdotool key Return
for _ in $(seq 1 100); do
    kill -0 "$APP" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$APP" 2>/dev/null && fail "ZEMPRA did not quit"
[ -s "$ROOT/home/zempra-user/.config/zempra/zempra.ini" ] || fail "no ~/.config/zempra/zempra.ini"
chroot "$ROOT" sh -c "DEBIAN_FRONTEND=noninteractive apt-get remove -y zempra" >>"$WORK/apt.log" 2>&1 || fail "apt remove failed"
[ ! -e "$ROOT/usr/bin/zempra" ] || fail "apt remove left /usr/bin/zempra"
echo "package-check: installed, started from the desktop entry, quit, removed; screenshot $WORK/zempra.png"
