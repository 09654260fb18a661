#!/usr/bin/env bash
# Runs the smoke session (start, quit by the window manager, connect/disconnect with the toolbar
# button, File > Exit) with the program under valgrind's memcheck; fails on any error outside the
# known X11/Qt false positives listed in tests/valgrind/x11.supp.
# Usage: scripts/valgrind-smoke.sh [bin directory]   (default: build/bin, a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/bin}
LOGS=$(mktemp -d "${TMPDIR:-/tmp}/zempra-valgrind.XXXXXX")
SMOKE_SHOT_DIR=$LOGS SMOKE_RUNNER="valgrind --error-exitcode=3 --leak-check=no --num-callers=30 \
--child-silent-after-fork=yes --suppressions=$PWD/tests/valgrind/x11.supp --log-file=$LOGS/memcheck.%p.log" \
    bash tests/smoke.sh "$BIN"
grep -h "ERROR SUMMARY" "$LOGS"/memcheck.*.log
echo "logs and screenshots: $LOGS"
