#!/usr/bin/env bash
# Installs what is missing, builds ZEMPRA and runs the whole test suite,
# then again with AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

if [ "${ZEMPRA_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEMPRA_SANITIZE=ON -DZEMPRA_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  (cd build-asan && ctest --output-on-failure -j"$jobs" -E smoke)
fi

# The libFuzzer targets (clang), a few seconds each on their seed corpus.
if [ "${ZEMPRA_SKIP_FUZZ:-0}" != 1 ]; then
  ZEMPRA_JOBS="$jobs" bash fuzz/run.sh "${ZEMPRA_FUZZ_SECONDS:-5}"
fi
