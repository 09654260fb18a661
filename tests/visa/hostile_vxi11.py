#!/usr/bin/env python3
"""A hostile VXI-11 server on loopback, to measure a client against it by hand:
a port mapper and a core channel that answer one call with empty RPC fragments, never the
last, without end (the client's time and memory must stay bounded).

  tests/visa/hostile_vxi11.py MODE [--seconds S]
  MODE: portmap (GETPORT floods), link (create_link floods), read (device_read floods)

Prints the port mapper's port, then serves until S seconds (60) have passed; e.g.
  ZEMPRA_PORTMAPPER_PORT=<port> /usr/bin/time -v zempra-cli idn --timeout 1000 \\
      --resource TCPIP0::127.0.0.1::INSTR
"""
import argparse
import socket
import struct
import sys
import threading
import time

CORE, PORTMAP = 0x0607AF, 100000
CREATE_LINK, DEVICE_READ = 10, 12


def listener():
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    return s


def calls(conn):
    """Yields (xid, procedure) of each call (one fragment each, as clients send them)."""
    buf = b""
    while True:
        while len(buf) < 4 or len(buf) < 4 + (struct.unpack(">I", buf[:4])[0] & 0x7FFFFFFF):
            data = conn.recv(65536)
            if not data:
                return
            buf += data
        n = struct.unpack(">I", buf[:4])[0] & 0x7FFFFFFF
        record, buf = buf[4:4 + n], buf[4 + n:]
        xid, _, _, _, _, proc = struct.unpack(">6I", record[:24])
        yield xid, proc


def reply(xid, results):
    body = struct.pack(">6I", xid, 1, 0, 0, 0, 0) + results   # accepted, no verifier, success
    return struct.pack(">I", 0x80000000 | len(body)) + body


def flood(conn):
    empty = bytes(65536)
    try:
        while True:
            conn.sendall(empty)
    except OSError:
        pass


def serve(conn, portmap, mode, core_port):
    with conn:
        try:
            for xid, proc in calls(conn):
                if portmap:
                    if mode == "portmap":
                        return flood(conn)
                    conn.sendall(reply(xid, struct.pack(">I", core_port)))
                elif proc == CREATE_LINK:
                    if mode == "link":
                        return flood(conn)
                    conn.sendall(reply(xid, struct.pack(">4I", 0, 1, 0, 4096)))
                elif proc == DEVICE_READ:
                    return flood(conn)
                else:   # device_write takes all; the rest: no error
                    conn.sendall(reply(xid, struct.pack(">2I", 0, 1 << 20)))
        except OSError:
            pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("mode", choices=["portmap", "link", "read"])
    p.add_argument("--seconds", type=float, default=60)
    a = p.parse_args()
    pm, core = listener(), listener()
    core_port = core.getsockname()[1]
    print(pm.getsockname()[1], flush=True)

    def accept(s, portmap):
        while True:
            conn, _ = s.accept()
            threading.Thread(target=serve, args=(conn, portmap, a.mode, core_port), daemon=True).start()

    for s, portmap in ((pm, True), (core, False)):
        threading.Thread(target=accept, args=(s, portmap), daemon=True).start()
    time.sleep(a.seconds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
