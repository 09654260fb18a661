#!/usr/bin/env bash
# Install test: installs the build into a temporary staging folder and checks the tree, validates the
# desktop entry and the AppStream metadata, starts the installed program (offscreen, simulated
# generator) from a read-only install folder and checks that its settings land in the configuration
# folder; then builds the Debian package, checks its contents, dependencies and maintainer scripts,
# unpacks it and starts the program from the unpacked tree the same way.
#
# Usage: install.sh <build directory> [package]   ("package": the Debian part too, when dpkg-deb exists)
set -u

fail() { echo "install: FAIL: $*" >&2; exit 1; }

[ $# -ge 1 ] || fail "usage: $0 <build directory> [package]"
BUILD=$(cd "$1" 2>/dev/null && pwd) || fail "build directory '$1' not found"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zempra-install.XXXXXX") || fail "cannot create a temporary directory"
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    chmod -R u+w "$WORK" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# The files an installed tree must hold, relative to its prefix.
EXPECTED=(
    bin/zempra bin/zempra-simgen bin/zempra-cli
    share/zempra/zempra.uir share/zempra/toolbar/open.bmp share/zempra/toolbar/go.bmp
    share/zempra/help/ZEMPRA_fr.pdf share/zempra/help/ZEMPRA_gb.pdf share/zempra/help/ZEMPRA_de.pdf
    share/zempra/help/ZEMPRA_es.pdf share/zempra/help/ZEMPRA_it.pdf
    share/applications/example.rqinstruments.zempra.desktop
    share/metainfo/example.rqinstruments.zempra.metainfo.xml
    share/icons/hicolor/scalable/apps/zempra.svg
    share/icons/hicolor/16x16/apps/zempra.png share/icons/hicolor/48x48/apps/zempra.png
    share/icons/hicolor/256x256/apps/zempra.png
    share/man/man1/zempra.1.gz share/man/man1/zempra-simgen.1.gz
    share/doc/zempra/copyright share/doc/zempra/changelog.gz
)

check_tree() {   # <prefix> <what>
    local f
    for f in "${EXPECTED[@]}"; do
        [ -s "$1/$f" ] || fail "$2: $f missing or empty"
    done
    for f in zempra zempra-simgen zempra-cli; do
        [ -x "$1/bin/$f" ] || fail "$2: bin/$f not executable"
    done
    [ -f "$1/bin/zempra.uir" ] && fail "$2: the layouts are beside the executable, not in share/zempra"
    # Each icon size is the size its folder says.
    for f in "$1"/share/icons/hicolor/*x*/apps/zempra.png; do
        local want got
        want=$(basename "$(dirname "$(dirname "$f")")")
        got=$(identify -format '%wx%h' "$f" 2>/dev/null) || fail "$2: $f is not a picture"
        [ "$got" = "$want" ] || fail "$2: $f is $got"
    done
    desktop-file-validate "$1/share/applications/example.rqinstruments.zempra.desktop" ||
        fail "$2: desktop entry invalid"
    grep -qx 'Categories=Science;Electronics;' "$1/share/applications/example.rqinstruments.zempra.desktop" ||
        fail "$2: desktop entry categories"
    appstreamcli validate --no-net "$1/share/metainfo/example.rqinstruments.zempra.metainfo.xml" >"$WORK/as.log" 2>&1 ||
        { cat "$WORK/as.log" >&2; fail "$2: AppStream metadata invalid"; }
    grep -q "<release version=\"[0-9]" "$1/share/metainfo/example.rqinstruments.zempra.metainfo.xml" ||
        fail "$2: AppStream metadata without the release"
    grep -q "<caption>" "$1/share/metainfo/example.rqinstruments.zempra.metainfo.xml" ||
        fail "$2: AppStream metadata without a screenshot caption"
    # Each guide carries the pictures of its windows (main window and ten panels) besides the toolbar's.
    for f in "$1"/share/zempra/help/ZEMPRA_*.pdf; do
        local n
        n=$(pdfimages -list "$f" 2>/dev/null | tail -n +3 | awk '$3 == "image" && $4 >= 300' | wc -l)
        [ "$n" -ge 11 ] || fail "$2: $(basename "$f") holds $n window pictures"
    done
    for f in "$1"/share/man/man1/*.1.gz; do
        [ -n "$(MANWIDTH=80 man -l "$f" 2>/dev/null | head -n 3)" ] || fail "$2: $f does not format"
    done
}

# Starts <prefix>/bin/zempra with its install folder read-only and a fresh configuration folder;
# the start-up writes a default zempra.ini, which must appear there and nowhere in the install.
check_start() {   # <prefix> <what>
    local prefix=$1 what=$2 config=$WORK/config-$RANDOM i pid
    mkdir -p "$config"
    chmod -R a-w "$prefix"
    XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen ZEMPRA_VISA_SIM=RQ7320 \
        "$prefix/bin/zempra" >"$WORK/start.log" 2>&1 &
    pid=$!
    PIDS+=("$pid")
    for i in $(seq 1 300); do
        [ -s "$config/zempra/zempra.ini" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null || { cat "$WORK/start.log" >&2; fail "$what: the program ended at start"; }
    kill "$pid"
    wait "$pid" 2>/dev/null
    chmod -R u+w "$prefix"
    [ "$(cat "$config/zempra/zempra.ini" 2>/dev/null)" = $'0\n1\n1 0\n***' ] ||
        { cat "$WORK/start.log" >&2; fail "$what: no default zempra.ini in \$XDG_CONFIG_HOME/zempra"; }
    [ -z "$(find "$prefix" -name 'zempra*.ini')" ] || fail "$what: a settings file was written in the install folder"
    grep -qi "not found\|cannot" "$WORK/start.log" && { cat "$WORK/start.log" >&2; fail "$what: a file was missing"; }
    return 0
}

for tool in desktop-file-validate appstreamcli identify man pdfimages; do
    command -v "$tool" >/dev/null || fail "$tool not found (run scripts/setup.sh)"
done

# ---------------------------------------------------------------- cmake --install
STAGE=$WORK/stage
DESTDIR=$STAGE cmake --install "$BUILD" --prefix /opt/zempra >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
check_tree "$STAGE/opt/zempra" "cmake --install"
# Everything under the prefix: the udev rule in its lib/udev/rules.d, nothing in the system's /etc.
[ -s "$STAGE/opt/zempra/lib/udev/rules.d/70-zempra.rules" ] ||
    fail "cmake --install: the udev rule is not in <prefix>/lib/udev/rules.d"
outside=$(cd "$STAGE" && find . -mindepth 1 -maxdepth 1 ! -name opt)
[ -z "$outside" ] || fail "cmake --install wrote outside the prefix: $outside"
grep -q "/opt/zempra/lib/udev/rules.d/70-zempra.rules" "$BUILD/install_manifest.txt" ||
    fail "the udev rule is not in install_manifest.txt"
grep -q "cp /opt/zempra/lib/udev/rules.d/70-zempra.rules /etc/udev/rules.d/" "$WORK/install.log" ||
    fail "cmake --install does not say how to put the udev rule in place"
check_start "$STAGE/opt/zempra" "cmake --install"
echo "install: tree and start-up from cmake --install: ok"

# ---------------------------------------------------------------- the Debian package
[ "${2:-}" = package ] || exit 0
if ! command -v dpkg-deb >/dev/null || ! command -v cpack >/dev/null; then
    echo "install: no dpkg-deb or cpack, package not checked"
    exit 0
fi
(cd "$BUILD" && cpack -G DEB -B "$WORK/deb") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
DEB=$(ls "$WORK"/deb/zempra_*_*.deb 2>/dev/null | head -n 1)
[ -n "$DEB" ] || fail "no zempra_<version>_<arch>.deb"
version=$(dpkg-deb -f "$DEB" Version)
arch=$(dpkg-deb -f "$DEB" Architecture)
[ "$(basename "$DEB")" = "zempra_${version}_${arch}.deb" ] || fail "package named $(basename "$DEB")"
depends=$(dpkg-deb -f "$DEB" Depends)
for lib in libqt6widgets6 libqt6uitools6 libqcustomplot2.1-qt6 libusb-1.0-0 qt6-qpa-plugins; do
    [[ $depends == *"$lib"* ]] || fail "package does not depend on $lib: $depends"
done
dpkg-deb -c "$DEB" >"$WORK/contents"
grep -Eq '\./usr/lib/udev/rules.d/70-zempra.rules$' "$WORK/contents" || fail "package without the udev rule in /usr/lib/udev/rules.d"
dpkg-deb -e "$DEB" "$WORK/control"
grep -q "udevadm control --reload-rules" "$WORK/control/postinst" || fail "postinst does not reload the udev rules"
[ -x "$WORK/control/postinst" ] || fail "postinst not executable"
dpkg-deb -x "$DEB" "$WORK/root"
check_tree "$WORK/root/usr" "package"
check_start "$WORK/root/usr" "package"
echo "install: package $(basename "$DEB"), $(wc -l <"$WORK/contents") entries, depends on: $depends"
