#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build-fuzz/) and runs each for <seconds> on a copy of its
# seed corpus with its dictionary. Prints, per target: executions per second, total executions,
# peak RSS and crashes. Exit status 1 when any target crashed.
#   fuzz/run.sh <seconds> [target...]      (all targets when none is named)
#   fuzz/run.sh regress [target...]        each input of fuzz/corpus/<target> run once, in a fixed order:
#                                          no search, no randomness (the CI's step; past findings are
#                                          corpus files). Exit status 1 when any input fails or hangs.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:?usage: fuzz/run.sh <seconds>|regress [target...]}
shift
all=(interpreter driver_replies trc arb cfg ini usbtmc resource formule csv wav npy isf bin mat fenetre lan_discovery vxi11_reply rpc_service)

[ $# -gt 0 ] && targets=("$@") || targets=("${all[@]}")

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZEMPRA_FUZZ=ON -DZEMPRA_TESTS=OFF -DZEMPRA_BENCH=OFF >/dev/null
fi
# The build's messages in a file, shown when it fails (ninja writes the compiler's errors on stdout).
if ! cmake --build build-fuzz -j"${ZEMPRA_JOBS:-2}" --target $(printf 'fuzz_%s ' "${targets[@]}") \
  >build-fuzz/build.log 2>&1; then
  tail -n 40 build-fuzz/build.log >&2
  echo "fuzz: the targets did not build (build-fuzz/build.log)" >&2
  exit 1
fi

# Input sizes: an .arb is 131072 bytes, a store download 32 KB and more; the rest is short.
max_len() {
  case $1 in
    arb) echo 140000 ;;
    driver_replies) echo 40000 ;;
    trc) echo 65536 ;;
    wav) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

# libsndfile's decoders write notes on standard error for each malformed input: closed (libFuzzer
# keeps its own reports and the sanitizers' on a copy of it).
quiet() {
  case $1 in
    wav) echo -close_fd_mask=2 ;;
  esac
}

export QT_QPA_PLATFORM=offscreen
if [ "$secs" = regress ]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  failed=0
  printf '%-16s %8s %s\n' target inputs result
  for t in "${targets[@]}"; do
    mapfile -t inputs < <(find fuzz/corpus/"$t" -type f | LC_ALL=C sort)
    if [ "${#inputs[@]}" -eq 0 ]; then   # no file: libFuzzer would start searching
      failed=1
      printf '%-16s %8s FAILED (empty corpus)\n' "$t" 0
      continue
    fi
    log=build-fuzz/work/$t/regress.txt
    mkdir -p "$(dirname "$log")"
    status=0
    # Files as arguments: libFuzzer runs each once; -timeout catches an input that hangs.
    build-fuzz/bin/fuzz_"$t" -seed=1 -timeout=10 -rss_limit_mb=2048 $(quiet "$t") "${inputs[@]}" >"$log" 2>&1 ||
      status=$?
    ran=$(grep -c '^Executed ' "$log" || true)
    if [ "$status" -ne 0 ] || [ "$ran" -ne "${#inputs[@]}" ]; then
      failed=1
      printf '%-16s %8s FAILED (see %s)\n' "$t" "${#inputs[@]}" "$log"
    else
      printf '%-16s %8s ok\n' "$t" "${#inputs[@]}"
    fi
  done
  exit $failed
fi
# A 64 MB quarantine (256 by default) still catches use after free; most of the peak RSS is this.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
printf '%-16s %10s %14s %10s %8s\n' target exec/s executions 'peak RSS' crashes
for t in "${targets[@]}"; do
  work=build-fuzz/work/$t
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp fuzz/corpus/"$t"/* "$work/corpus/"
  log=$work/log.txt
  status=0
  build-fuzz/bin/fuzz_"$t" "$work/corpus" -dict=fuzz/dict/"$t".dict -max_len="$(max_len "$t")" \
    $(quiet "$t") -max_total_time="$secs" -print_final_stats=1 -timeout=10 -artifact_prefix="$work/artifacts/" \
    >"$log" 2>&1 || status=$?
  stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
  crashes=$(find "$work/artifacts" -type f | wc -l)
  [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ] && crashes=1
  printf '%-16s %10s %14s %8s MB %8s\n' "$t" "$(stat average_exec_per_sec)" "$(stat number_of_executed_units)" \
    "$(stat peak_rss_mb)" "$crashes"
  if [ "$crashes" -ne 0 ]; then
    failed=1
    echo "  see $log and $work/artifacts/" >&2
  fi
done
exit $failed
