#!/usr/bin/env python3
"""A raw HTTP server on 127.0.0.1 for the tests: plays scripted replies.

  scripted_server.py start STATE_DIR [--lifetime SECONDS]
      starts in the background; ready once STATE_DIR/control_port exists
  scripted_server.py stop STATE_DIR

A test asks the control port for a listener of its own with one line
"new <json>", where <json> is a list of replies, one per connection (the
last one repeats); the answer is the new listener's port. Each reply may hold
  "raw":    the exact bytes to send (text, Latin-1), or
  "status", "headers" (list of lines), "body", "repeat" (body repeated n times;
            a HEAD request gets the status and headers only);
  "delay":  seconds to wait before answering;
  "drip":   seconds between bytes: the reply goes out one byte at a time;
  "silent": never answer (the connection is held until the server ends it);
  "close":  close at once, sending nothing.
The bytes of each request (up to the empty line) go to
STATE_DIR/<port>-<k>.req, k counting connections from 1.

The server ends by itself after its lifetime (default 30 minutes), and every
held connection is dropped after 120 s.
"""
import json
import os
import socket
import sys
import threading
import time

HOLD_SECONDS = 120


def read_request(conn):
    data = b""
    conn.settimeout(10)
    try:
        while b"\r\n\r\n" not in data and len(data) < 1 << 20:
            chunk = conn.recv(65536)
            if not chunk:
                break
            data += chunk
    except OSError:
        pass
    return data


def reply_bytes(reply, head_only):
    if "raw" in reply:
        return reply["raw"].encode("latin-1")
    head = reply.get("status", "HTTP/1.0 200 OK") + "\r\n"
    for line in reply.get("headers", []):
        head += line + "\r\n"
    head += "\r\n"
    if head_only:
        return head.encode("latin-1")
    body = reply.get("body", "").encode("latin-1") * int(reply.get("repeat", 1))
    return head.encode("latin-1") + body


def serve_connection(conn, port, number, reply, state_dir):
    with conn:
        request = read_request(conn)
        path = os.path.join(state_dir, "%d-%d.req" % (port, number))
        with open(path + ".tmp", "wb") as f:
            f.write(request)
        os.replace(path + ".tmp", path)
        if reply.get("close"):
            return
        if reply.get("silent"):
            time.sleep(HOLD_SECONDS)
            return
        time.sleep(float(reply.get("delay", 0)))
        try:
            conn.settimeout(60)
            # A HEAD is answered with the head alone, as HTTP has it.
            data = reply_bytes(reply, request.startswith(b"HEAD "))
            drip = float(reply.get("drip", 0))
            if drip > 0:
                end = time.time() + HOLD_SECONDS
                for k in range(len(data)):
                    if time.time() > end:
                        return
                    conn.sendall(data[k:k + 1])
                    time.sleep(drip)
            else:
                conn.sendall(data)
            conn.shutdown(socket.SHUT_WR)
        except OSError:
            pass  # the client may close after the head


def listen(replies, state_dir, ready):
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    ready.append(server.getsockname()[1])
    port = server.getsockname()[1]
    number = 0
    while True:
        conn, _ = server.accept()
        number += 1
        reply = replies[min(number, len(replies)) - 1] if replies else {"close": True}
        threading.Thread(target=serve_connection, args=(conn, port, number, reply, state_dir),
                         daemon=True).start()


def control(state_dir, lifetime):
    ctl = socket.socket()
    ctl.bind(("127.0.0.1", 0))
    ctl.listen(16)
    ctl.settimeout(1)
    port_file = os.path.join(state_dir, "control_port")
    with open(port_file + ".tmp", "w") as f:
        f.write(str(ctl.getsockname()[1]))
    os.replace(port_file + ".tmp", port_file)
    end = time.time() + lifetime
    while time.time() < end:
        try:
            conn, _ = ctl.accept()
        except socket.timeout:
            continue
        with conn:
            conn.settimeout(10)
            line = b""
            try:
                while not line.endswith(b"\n"):
                    chunk = conn.recv(65536)
                    if not chunk:
                        break
                    line += chunk
                command, _, rest = line.decode("latin-1").strip().partition(" ")
                if command == "stop":
                    conn.sendall(b"ok\n")
                    break
                if command == "new":
                    ready = []
                    threading.Thread(target=listen, args=(json.loads(rest), state_dir, ready),
                                     daemon=True).start()
                    deadline = time.time() + 10
                    while not ready and time.time() < deadline:
                        time.sleep(0.01)
                    conn.sendall(("%d\n" % ready[0]).encode())
                else:
                    conn.sendall(b"error unknown command\n")
            except (OSError, ValueError, IndexError) as error:
                try:
                    conn.sendall(("error %s\n" % error).encode())
                except OSError:
                    pass
    try:
        os.remove(port_file)
    except OSError:
        pass


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("start", "stop"):
        sys.exit(__doc__)
    state_dir = os.path.abspath(sys.argv[2])
    port_file = os.path.join(state_dir, "control_port")
    if sys.argv[1] == "stop":
        try:
            with open(port_file) as f:
                port = int(f.read())
            with socket.create_connection(("127.0.0.1", port), timeout=5) as c:
                c.sendall(b"stop\n")
                c.recv(16)
        except (OSError, ValueError):
            pass  # not running
        return
    lifetime = 1800
    if len(sys.argv) == 5 and sys.argv[3] == "--lifetime":
        lifetime = float(sys.argv[4])
    os.makedirs(state_dir, exist_ok=True)
    for name in os.listdir(state_dir):
        os.remove(os.path.join(state_dir, name))
    if os.fork() == 0:
        os.setsid()
        if os.fork() != 0:
            os._exit(0)
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        control(state_dir, lifetime)
        os._exit(0)
    deadline = time.time() + 10
    while not os.path.exists(port_file):
        if time.time() > deadline:
            sys.exit("scripted_server: the control port did not open within 10 s")
        time.sleep(0.02)


if __name__ == "__main__":
    main()
