#!/usr/bin/env bash
# The store exchange (upload + download) from ZEMPRA's VISA layer and from PyVISA (pyvisa-py),
# both against one zempra-simgen on loopback, over the raw socket and VXI-11; prints the medians
# and their ratio (goal: ZEMPRA <= 0.05 x PyVISA). Skips PyVISA where it is not installed.
# usage: bench/run-pyvisa.sh [build/bin]
set -euo pipefail
BIN=${1:-$(dirname "$0")/../build/bin}
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
free_port() { "$PY" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
RAW=$(free_port)
PM=$(free_port)
"$BIN/zempra-simgen" --port "$RAW" --vxi11 --portmapper-port "$PM" >/dev/null &
SIM=$!
trap 'kill $SIM 2>/dev/null; wait $SIM 2>/dev/null || true' EXIT
sleep 0.3

OUT=$(mktemp)
ZEMPRA_SIMGEN_PORT=$RAW ZEMPRA_PORTMAPPER_PORT=$PM "$BIN/bench_lan" --benchmark_filter=StoreExchange \
    --benchmark_format=json --benchmark_out="$OUT" --benchmark_out_format=json >/dev/null

PYVISA=""
if "$PY" -c 'import pyvisa, pyvisa_py' 2>/dev/null; then
    PYVISA=$("$PY" "$HERE/pyvisa_exchange.py" "$RAW" "$PM" 50)
else
    echo "PyVISA with pyvisa-py not installed (python3-pyvisa-py): ZEMPRA alone" >&2
fi

"$PY" - "$OUT" "$PYVISA" <<'PYEOF'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
ours = {}
for b in runs:
    if b.get("aggregate_name") == "median":
        link = "vxi11" if "vxi11" in b["run_name"] else "raw"
        scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
        ours[link] = b["real_time"] * scale
theirs = dict((l.split()[0], float(l.split()[1])) for l in sys.argv[2].splitlines() if l.strip())
ours["raw-nodelay"] = ours.get("raw")   # the same exchange; PyVISA's socket with TCP_NODELAY
print("%-12s %14s %14s %8s" % ("link", "ZEMPRA median", "PyVISA median", "ratio"))
for link in ("raw", "raw-nodelay", "vxi11"):
    if ours.get(link) is None:
        continue
    if link in theirs:
        print("%-12s %11.3f ms %11.3f ms %8.3f" % (link, ours[link] * 1e3, theirs[link] * 1e3, ours[link] / theirs[link]))
    else:
        print("%-12s %11.3f ms %14s %8s" % (link, ours[link] * 1e3, "-", "-"))
PYEOF
rm -f "$OUT"
