#!/usr/bin/env python3
"""Slow clients for the maker's server's load benchmark, loopback only.

  slow_clients.py sockets PORT COUNT SECONDS   COUNT connections that stall:
      half of them never begin their TLS handshake, half send half a request
      head; spread over 127.0.0.2... so that each source address stays
      within the server's per-address limit; held for SECONDS, then closed.
  slow_clients.py flood PORT CONNECTIONS LINES  each connection sends a
      request line, then LINES header lines, as fast as the server takes them.
"""
import socket
import ssl
import sys
import threading
import time


def tls_context():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    return context


def open_stalled(port, count, seconds):
    held = []
    context = tls_context()
    for i in range(count):
        source = "127.0.0.%d" % (2 + i // 50)
        raw = socket.create_connection(("127.0.0.1", port), timeout=10, source_address=(source, 0))
        if i % 2 == 0:
            held.append(raw)
            continue
        tls = context.wrap_socket(raw)
        tls.sendall(b"GET /TimerForGames.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: 1\r\n")
        held.append(tls)
    print("open %d" % len(held), flush=True)
    time.sleep(seconds)
    for s in held:
        s.close()


def flood(port, connections, lines):
    def one():
        try:
            tls = tls_context().wrap_socket(socket.create_connection(("127.0.0.1", port), timeout=30))
            tls.sendall(b"GET /TimerForGames.php HTTP/1.1\r\nHost: 127.0.0.1\r\n")
            block = b"a: b\r\n" * 10000
            for _ in range(lines // 10000):
                tls.sendall(block)
        except OSError:
            pass  # the server refused and closed: what it should do

    workers = [threading.Thread(target=one) for _ in range(connections)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()


if __name__ == "__main__":
    mode, port = sys.argv[1], int(sys.argv[2])
    if mode == "sockets":
        open_stalled(port, int(sys.argv[3]), float(sys.argv[4]))
    else:
        flood(port, int(sys.argv[3]), int(sys.argv[4]))
