#!/usr/bin/env bash
# zempra-simgen against clients written elsewhere: lxi-tools (liblxi), PyVISA with pyvisa-py and
# rpcinfo, over VXI-11 (through the built-in port mapper on port 111, then through rpcbind) and the
# raw socket. Runs in a network namespace of its own (loopback only, port 111 free in it).
# Usage: scripts/peers.sh BIN_DIR. Exit 77 (skipped) when a tool or the namespace is missing.
set -uo pipefail
BIN=${1:?usage: peers.sh BIN_DIR}
BIN=$(cd "$BIN" && pwd)
PY=/usr/bin/python3   # Debian's, where python3-pyvisa-py lives

skip() { echo "peers: skipped: $*"; exit 77; }
if [ "${ZEMPRA_PEERS_INSIDE:-}" != 1 ]; then
  for t in lxi rpcinfo rpcbind unshare ip; do command -v "$t" >/dev/null || skip "no $t"; done
  "$PY" -c 'import pyvisa, pyvisa_py' 2>/dev/null || skip "no PyVISA with pyvisa-py ($PY)"
  [ -x "$BIN/zempra-simgen" ] || skip "no $BIN/zempra-simgen"
  # A network namespace (loopback only) and a mount namespace (rpcbind's socket in a private /run).
  NS=(unshare --net --mount)
  [ "$(id -u)" -eq 0 ] || NS+=(--map-root-user)   # rpcbind then does not start: that part is skipped
  "${NS[@]}" true 2>/dev/null || skip "no network namespace"
  ZEMPRA_PEERS_INSIDE=1 exec "${NS[@]}" bash "$0" "$BIN"
fi

ip link set lo up
mount -t tmpfs tmpfs /run 2>/dev/null || true
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

FAILED=0
check() {   # check WHAT PATTERN TEXT
  if grep -Eq -- "$2" <<<"$3"; then echo "ok: $1"; else echo "FAILED: $1: expected /$2/, got: $3"; FAILED=1; fi
}
# Starts zempra-simgen with the arguments given; waits for its start-up line.
simgen() {
  local log=$WORK/simgen.$RANDOM want=SOCKET
  [[ " $* " == *" --vxi11 "* ]] && want="VXI-11 on"
  "$BIN/zempra-simgen" "$@" >"$log" 2>&1 &
  SIMGEN_PID=$!
  PIDS+=("$SIMGEN_PID")
  for _ in $(seq 50); do
    grep -q "$want" "$log" && break
    kill -0 "$SIMGEN_PID" 2>/dev/null || break
    sleep 0.1
  done
  SIMGEN_LOG=$log
}
lxiq() { timeout 20 lxi scpi -t 2 -a 127.0.0.1 "$@" 2>&1; }

# ---- the built-in port mapper on 111
simgen --model RQ7320 --port 5025 --vxi11
FIRST=$SIMGEN_PID
check "simgen serves the port mapper" "port mapper port 111" "$(cat "$SIMGEN_LOG")"
check "rpcinfo -p (DUMP)" "395183 +1 +tcp" "$(timeout 10 rpcinfo -p 127.0.0.1 2>&1)"
check "rpcinfo over UDP" "ready and waiting" "$(timeout 10 rpcinfo -u 127.0.0.1 100000 2 2>&1)"
check "rpcinfo core channel" "ready and waiting" "$(timeout 10 rpcinfo -t 127.0.0.1 395183 1 2>&1)"

check "lxi *IDN?" "^RQ Instruments,RQ7320," "$(lxiq '*IDN?')"
check "lxi joined queries" "^RQ Instruments,RQ7320,[^;]*;C1:OUTP OFF" "$(lxiq '*IDN?;C1:OUTP?')"
lxiq "C1:BSWV WVTP,SINE,FRQ,2.5KHZ,AMP,500MV,OFST,100MV" >/dev/null
check "lxi suffixes" "FRQ,2500HZ,.*AMP,0.5V,OFST,0.1V" "$(lxiq 'C1:BSWV?')"
lxiq "FOO?" >/dev/null
check "lxi unknown query, then its error" '^-113,"Undefined header"' "$(lxiq 'SYST:ERR?')"
check "lxi raw socket" "^RQ Instruments,RQ7320," "$(lxiq -r '*IDN?')"

cat >"$WORK/peers_pyvisa.py" <<'EOF'
import sys
import pyvisa
rm = pyvisa.ResourceManager("@py")
a = rm.open_resource("TCPIP0::127.0.0.1::INSTR", timeout=2000)
print("idn", a.query("*IDN?;C1:OUTP?").strip())
a.write("C2:BSWV FRQ,3MHZ,AMP,250MV")
print("bswv", a.query("C2:BSWV?").strip())
b = rm.open_resource("TCPIP0::127.0.0.1::INSTR", timeout=2000)
a.lock_excl()
try:
    b.lock_excl(timeout=300)
    print("lock: granted to the second link")
except pyvisa.VisaIOError as e:
    print("lock:", pyvisa.constants.StatusCode(e.error_code).name)
try:
    b.write("*OPC?")
    print("io: accepted")
except pyvisa.VisaIOError as e:   # pyvisa-py reports any device_write error as an I/O error
    print("io: refused", pyvisa.constants.StatusCode(e.error_code).name)
a.unlock()
b.lock_excl(timeout=300)
print("after unlock:", b.query("*OPC?").strip())
b.unlock()
s = rm.open_resource("TCPIP0::127.0.0.1::5025::SOCKET", read_termination="\n", write_termination="\n", timeout=2000)
print("socket", s.query("*IDN?;*OPC?"))
EOF
PYOUT=$(timeout 60 "$PY" "$WORK/peers_pyvisa.py" 2>&1)
check "PyVISA joined queries" "^idn RQ Instruments,RQ7320,[^;]*;C1:OUTP OFF" "$PYOUT"
check "PyVISA suffixes" "bswv C2:BSWV .*FRQ,3000000HZ,.*AMP,0.25V" "$PYOUT"
check "PyVISA lock held by another link" "lock: error_resource_locked" "$PYOUT"
check "PyVISA I/O refused while locked" "io: refused" "$PYOUT"
check "PyVISA lock after unlock" "after unlock: 1" "$PYOUT"
check "PyVISA raw socket" "socket RQ Instruments,RQ7320,[^;]*;1" "$PYOUT"

# A second VXI-11 server refuses, naming the first; the first stays reachable.
"$BIN/zempra-simgen" --port 0 --vxi11 >"$WORK/second" 2>&1 &
SECOND=$!
PIDS+=($SECOND)
wait $SECOND
RC=$?
check "a second server refuses" "another VXI-11 server .* port [0-9]+ \(process $FIRST" "$(cat "$WORK/second")"
[ $RC -ne 0 ] && echo "ok: its exit status $RC" || { echo "FAILED: the second server exited 0"; FAILED=1; }
check "the first answers still" "^RQ Instruments" "$(lxiq '*IDN?')"
kill "$FIRST"; wait "$FIRST" 2>/dev/null

# ---- through rpcbind
rpcbind -f >"$WORK/rpcbind.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do rpcinfo -p 127.0.0.1 >/dev/null 2>&1 && break; sleep 0.1; done
if ! rpcinfo -p 127.0.0.1 >/dev/null 2>&1; then
  echo "rpcbind does not start here: its part skipped"
  exit $FAILED
fi
# Not root: told what it needs when rpcbind refuses it.
NOBODY=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$BIN/zempra-simgen" --port 0 --vxi11 2>&1 &
  P=$!; sleep 2; kill $P 2>/dev/null; wait $P)
echo "not root: $NOBODY"
check "not root, with rpcbind" "registered with rpcbind|registering needs root" "$NOBODY"
# A server killed leaves its registration: another user is told it cannot replace it, root does.
simgen --port 0 --vxi11
kill -9 "$SIMGEN_PID"; wait "$SIMGEN_PID" 2>/dev/null
STALE=$(setpriv --reuid=65534 --regid=65534 --clear-groups timeout 10 "$BIN/zempra-simgen" --port 0 --vxi11 2>&1)
check "not root, a stale registration" "registration of a VXI-11 server that is gone" "$STALE"
simgen --model RQ7310 --port 5026 --vxi11
FIRST=$SIMGEN_PID
check "registered with rpcbind" "registered with rpcbind" "$(cat "$SIMGEN_LOG")"
check "lxi through rpcbind" "^RQ Instruments,RQ7310," "$(lxiq '*IDN?')"
"$BIN/zempra-simgen" --port 0 --vxi11 >"$WORK/second" 2>&1 &
SECOND=$!
PIDS+=($SECOND)
wait $SECOND
check "a second server refuses the registration held" "another VXI-11 server .*process $FIRST" "$(cat "$WORK/second")"
check "the first keeps its registration" "^RQ Instruments,RQ7310," "$(lxiq '*IDN?')"
kill "$FIRST"; wait "$FIRST" 2>/dev/null
check "its registration removed when it stops" "^$" "$(rpcinfo -p 127.0.0.1 2>&1 | grep 395183)"

exit $FAILED
