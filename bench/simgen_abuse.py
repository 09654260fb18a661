#!/usr/bin/env python3
"""zempra-simgen under abuse: 64 hostile connections on loopback (endless empty RPC fragments to
the core channel and to the port mapper, reads parked for an hour by clients that then leave,
silent connections, calls trickled a byte at a time), each made again when the server drops it,
while a good client asks *IDN? over VXI-11 on its link and, each time on a new connection, over
the raw socket. Prints the good client's reply times (median, 99th centile, worst), the
server's peak memory and CPU time.

  bench/simgen_abuse.py [build/bin] [--seconds S] [--hostile N]
"""
import argparse
import multiprocessing as mp
import os
import re
import socket
import struct
import subprocess
import sys
import time

CORE, PORTMAP = 0x0607AF, 100000
P = lambda *w: struct.pack(">%dI" % len(w), *w)


def opaque(b):
    return P(len(b)) + b + b"\0" * (-len(b) % 4)


def record(body):
    return P(0x80000000 | len(body)) + body


def call(xid, proc, args, prog=CORE, vers=1):
    return record(P(xid, 0, 2, prog, vers, proc, 0, 0, 0, 0) + args)


def reply(sock):
    """The next reply record's body, or None."""
    buf = b""
    body = b""
    while True:
        while len(buf) < 4:
            d = sock.recv(65536)
            if not d:
                return None
            buf += d
        mark = struct.unpack(">I", buf[:4])[0]
        n = mark & 0x7FFFFFFF
        while len(buf) < 4 + n:
            d = sock.recv(65536)
            if not d:
                return None
            buf += d
        body += buf[4:4 + n]
        buf = buf[4 + n:]
        if mark & 0x80000000:
            return body


def connect(port):
    s = socket.create_connection(("127.0.0.1", port), timeout=30)
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


def hostile(kind, ports, stop_at, sent, made):
    """One hostile connection, made again whenever it ends."""
    empty = bytes(65536)
    while time.time() < stop_at:
        with made.get_lock():
            made.value += 1
        try:
            if kind in ("flood-core", "flood-portmap"):
                s = connect(ports["core" if kind == "flood-core" else "portmap"])
                while time.time() < stop_at:
                    s.sendall(empty)
                    with sent.get_lock():
                        sent.value += len(empty)
            elif kind == "parked":
                s = connect(ports["core"])
                s.sendall(call(1, 10, P(0, 0, 0) + opaque(b"inst0")))
                lid = struct.unpack(">I", reply(s)[28:32])[0]
                s.sendall(call(2, 12, P(lid, 100, 3600 * 1000, 0, 0, 0)))
                time.sleep(2)   # then leaves, its read still parked
            elif kind == "silent":
                s = connect(ports["core"])
                s.recv(1)   # until dropped
            elif kind == "trickle":
                s = connect(ports["core"])
                s.sendall(P(0x80100000))   # a call of 1 MB announced, a byte at a time
                while time.time() < stop_at:
                    s.sendall(b"\0")
                    time.sleep(0.1)
            s.close()
        except OSError:
            time.sleep(0.05)


def good(ports, seconds):
    times = {"vxi11": [], "raw, new connection": []}
    s = connect(ports["core"])
    s.sendall(call(1, 10, P(0, 0, 0) + opaque(b"inst0")))
    lid = struct.unpack(">I", reply(s)[28:32])[0]
    xid = 2
    end = time.time() + seconds
    while time.time() < end:
        t = time.perf_counter()
        s.sendall(call(xid, 11, P(lid, 1000, 0, 8) + opaque(b"*IDN?\n")))
        reply(s)
        s.sendall(call(xid + 1, 12, P(lid, 1000, 1000, 0, 0, 0)))
        r = reply(s)
        times["vxi11"].append(time.perf_counter() - t)
        assert r and b"RQ" in r, r
        xid += 2
        t = time.perf_counter()
        with connect(ports["raw"]) as raw:
            raw.sendall(b"*IDN?\n")
            got = b""
            while not got.endswith(b"\n"):
                d = raw.recv(4096)
                if not d:
                    break
                got += d
        times["raw, new connection"].append(time.perf_counter() - t)
        time.sleep(0.01)
    return times


def main():
    a = argparse.ArgumentParser()
    a.add_argument("bin", nargs="?", default="build/bin")
    a.add_argument("--seconds", type=float, default=20)
    a.add_argument("--hostile", type=int, default=64)
    args = a.parse_args()
    sim = subprocess.Popen([os.path.join(args.bin, "zempra-simgen"), "--port", "0", "--vxi11",
                            "--portmapper-port", "0"], stdout=subprocess.PIPE, text=True)
    try:
        out = sim.stdout.readline() + sim.stdout.readline()
        ports = {"raw": int(re.search(r"::(\d+)::SOCKET", out).group(1)),
                 "core": int(re.search(r"core channel port (\d+)", out).group(1)),
                 "portmap": int(re.search(r"port mapper port (\d+)", out).group(1))}
        kinds = ["flood-core", "flood-portmap", "parked", "silent", "trickle"]
        stop_at = time.time() + args.seconds + 3
        sent, made = mp.Value("q", 0), mp.Value("q", 0)
        workers = [mp.Process(target=hostile, args=(kinds[i % len(kinds)], ports, stop_at, sent, made), daemon=True)
                   for i in range(args.hostile)]
        for w in workers:
            w.start()
        time.sleep(2)   # the abuse under way
        times = good(ports, args.seconds)
        for w in workers:
            w.terminate()
        for w in workers:
            w.join()
        status = open("/proc/%d/status" % sim.pid).read()
        hwm = re.search(r"VmHWM:\s+(\d+) kB", status).group(1)
        stat = open("/proc/%d/stat" % sim.pid).read().rsplit(")", 1)[1].split()
        cpu = (int(stat[11]) + int(stat[12])) / os.sysconf("SC_CLK_TCK")
        print("%d hostile connections (%s), %.0f s: %d connections made, %d MB of empty fragments sent" % (
            args.hostile, ", ".join(kinds), args.seconds, made.value, sent.value >> 20))
        for k, v in times.items():
            v = sorted(v)
            print("good client %-20s %5d replies: median %6.1f ms, 99th %6.1f ms, worst %6.1f ms" % (
                k, len(v), 1000 * v[len(v) // 2], 1000 * v[int(len(v) * 0.99)], 1000 * v[-1]))
        print("zempra-simgen: peak RSS %d MB, CPU %.1f s" % (int(hwm) // 1024, cpu))
    finally:
        sim.terminate()
        sim.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
