#!/usr/bin/env bash
# Builds the Debian package zempra_<version>_<arch>.deb in build-pkg/ (a tree configured for /usr,
# without tests or benchmarks) and prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DZEMPRA_TESTS=OFF -DZEMPRA_BENCH=OFF
cmake --build build-pkg -j"${ZEMPRA_JOBS:-$(nproc)}"
(cd build-pkg && cpack -G DEB)
ls "$PWD"/build-pkg/zempra_*.deb
