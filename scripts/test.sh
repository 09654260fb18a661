#!/usr/bin/env bash
# Installs what is missing, builds ZEMPRA and runs the whole test suite,
# then again with AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target over its
# corpus (regression mode);
# first of all, checks that the sources are formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs=$(nproc)

# One style for the tree: every source as clang-format (.clang-format) writes it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
else
  find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

if [ "${ZEMPRA_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEMPRA_SANITIZE=ON -DZEMPRA_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  (cd build-asan && ctest --output-on-failure -j"$jobs" -E "smoke|install")
fi

# The libFuzzer targets (clang) over their corpus and every past finding, each input once: no
# random search here (fuzz/run.sh SECONDS does the long runs; ZEMPRA_FUZZ_SECONDS adds one).
if [ "${ZEMPRA_SKIP_FUZZ:-0}" != 1 ]; then
  ZEMPRA_JOBS="$jobs" bash fuzz/run.sh regress
  if [ -n "${ZEMPRA_FUZZ_SECONDS:-}" ]; then ZEMPRA_JOBS="$jobs" bash fuzz/run.sh "$ZEMPRA_FUZZ_SECONDS"; fi
fi
