#!/usr/bin/python3
"""The store exchange of bench_lan (one upload of 32768 data bytes to store 1, then its
download) from PyVISA with its pure-Python backend (pyvisa-py), against a running
zempra-simgen. Prints one line per link: name and median seconds.

usage: pyvisa_exchange.py RAW_PORT PORTMAPPER_PORT [REPEATS]
"""
import math
import socket
import statistics
import sys
import time

import pyvisa
from pyvisa_py.protocols import rpc

POINTS = 16384


def block():
    header = b"WVDT M50,WVNM,Bench,TYPE,5,LENGTH,32KB,FREQ,1000.000000,AMPL,2.000000,OFST,0.000000,PHASE,0.0,WAVEDATA,"
    data = bytearray()
    for i in range(POINTS):
        w = int(round(8000.0 * math.sin(i * 0.0061))) & 0x3FFF
        data += bytes((w & 0xFF, w >> 8))
    return header + bytes(data) + b"\n"   # the block's own end: a line end after its data


def exchange(inst, upload, reply_length):
    inst.write_raw(upload)
    inst.write_raw(b"WVDT M50?\n")
    if reply_length:
        reply = inst.read_bytes(reply_length)   # a socket has no END: read by count
    else:
        reply = inst.read_raw()                 # VXI-11: up to END
    if b"WAVEDATA," not in reply or len(reply) < 2 * POINTS:
        raise RuntimeError("no waveform in the reply")
    return len(reply)


def run(rm, resource, repeats, reply_length=0, nodelay=False):
    inst = rm.open_resource(resource)
    inst.timeout = 2000
    if nodelay:
        # pyvisa-py leaves Nagle's algorithm on: the query after an upload then waits for the
        # delayed acknowledgement (about 40 ms on Linux). Switched off, as a tuned script would.
        rm.visalib.sessions[inst.session].interface.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    upload = block()
    length = exchange(inst, upload, reply_length)   # warm-up; gives the reply's length
    times = []
    for _ in range(repeats):
        t = time.perf_counter()
        exchange(inst, upload, reply_length)
        times.append(time.perf_counter() - t)
    inst.close()
    return statistics.median(times), length


def main():
    raw_port, portmap_port = int(sys.argv[1]), int(sys.argv[2])
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    rpc.PMAP_PORT = portmap_port   # pyvisa-py asks port 111 otherwise
    rm = pyvisa.ResourceManager("@py")
    vxi11, length = run(rm, "TCPIP0::127.0.0.1::inst0::INSTR", repeats)
    raw, _ = run(rm, "TCPIP0::127.0.0.1::%d::SOCKET" % raw_port, repeats, length)
    nodelay, _ = run(rm, "TCPIP0::127.0.0.1::%d::SOCKET" % raw_port, repeats, length, True)
    print("raw %.9f" % raw)
    print("raw-nodelay %.9f" % nodelay)
    print("vxi11 %.9f" % vxi11)


if __name__ == "__main__":
    main()
