#!/usr/bin/env bash
# Installs the Debian packages ZEMPRA needs to build, run and test.
set -euo pipefail
PKGS=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools libqt6uitools6 libqt6printsupport6 libqt6svg6
  qt6-qpa-plugins libgl-dev libglx-dev libvulkan-dev libqt6opengl6-dev
  libqcustomplot-dev libqcustomplot2.1-qt6
  libusb-1.0-0-dev umockdev
  libtirpc-dev libavahi-client-dev   # VXI-11 (ONC RPC) and LAN discovery (DNS-SD)
  python3-pyvisa-py                  # bench/run-pyvisa.sh and scripts/peers.sh: the same exchanges from PyVISA
  python3-pandas                     # bench_import: the same CSV through pandas.read_csv
  lxi-tools rpcbind                  # scripts/peers.sh: zempra-simgen against liblxi, rpcinfo and rpcbind
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-charts-dev   # bench_editor: the same redraw through Qt Charts, for comparison (optional)
  xvfb xauth x11-utils xdotool wmctrl openbox imagemagick fonts-dejavu-core fontconfig
  xdg-utils
  qt6-translations-l10n   # Qt's own dialogs (file, print, message buttons) in the five languages
  clang libclang-rt-14-dev   # fuzz targets (ZEMPRA_FUZZ)
  clang-format               # the style check of scripts/test.sh
  valgrind                   # scripts/valgrind-smoke.sh
  librsvg2-bin               # the icon's PNG sizes, rendered at build time
  desktop-file-utils appstream dpkg-dev file man-db poppler-utils   # install and package checks, scripts/package.sh
  debootstrap                # scripts/package-check.sh: a fresh Debian 12 to install the package on
  # poppler-utils (above) also serves the printed-page test (pdftotext, pdfimages, pdfinfo)
  libmuparser-dev libfftw3-dev   # formulas, spectrum
  libsndfile1-dev            # sound files: import and export
  libmatio-dev               # MATLAB .mat files (levels 4, 5 and 7.3): import and export
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
