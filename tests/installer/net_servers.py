#!/usr/bin/python3
"""The network source's test servers, on 127.0.0.1 at the default ports.

  net_servers.py start STATE_DIR [--lifetime SECONDS] [--big MEGABYTES]
      serves STATE_DIR/www over HTTP (port 80) and FTP (port 21, anonymous,
      read-only) in the background; ready once STATE_DIR/ready exists
  net_servers.py stop STATE_DIR

The served tree is made on start (the same bytes on every run):
  www/pub/velk.1        20,000 pseudo-random bytes
  www/sub/dir/velk.1    the same bytes, for FTP
  www/pub/vazio.1       empty
  www/pub/big.1         MEGABYTES MB (only with --big)
Over HTTP "/pub/cortado.1" announces 30,000 bytes and sends 20,000.
A served file X beside which a file "X.slow" holds a number of milliseconds
is sent over HTTP in blocks of 8192 bytes that far apart, so that a test can
watch a client while it downloads.
A port already taken ends the start with a message naming it.
"""
import http.server
import os
import random
import signal
import socket
import sys
import threading
import time


def make_tree(www, big_mb):
    data = random.Random(30).randbytes(20000)
    for folder in ("pub", os.path.join("sub", "dir")):
        os.makedirs(os.path.join(www, folder), exist_ok=True)
        with open(os.path.join(www, folder, "velk.1"), "wb") as f:
            f.write(data)
    open(os.path.join(www, "pub", "vazio.1"), "wb").close()
    if big_mb:
        path = os.path.join(www, "pub", "big.1")
        if not os.path.exists(path) or os.path.getsize(path) != big_mb << 20:
            chunk = random.Random(31).randbytes(1 << 20)
            with open(path + ".tmp", "wb") as f:
                for _ in range(big_mb):
                    f.write(chunk)
            os.replace(path + ".tmp", path)


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/pub/cortado.1":
            self.send_response(200)
            self.send_header("Content-Length", "30000")
            self.end_headers()
            self.wfile.write(b"x" * 20000)
            self.wfile.flush()
            self.close_connection = True
            return
        path = self.translate_path(self.path)
        if os.path.isfile(path) and os.path.isfile(path + ".slow"):
            self.send_slowly(path)
            return
        super().do_GET()

    def send_slowly(self, path):
        with open(path + ".slow") as f:
            pause = int(f.read().strip() or 0) / 1000
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        for at in range(0, len(data), 8192):
            if at:
                time.sleep(pause)
            self.wfile.write(data[at:at + 8192])
            self.wfile.flush()

    def log_message(self, *args):
        pass


def check_port(port):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        s.bind(("127.0.0.1", port))
    except OSError as e:
        sys.exit("net_servers: port %d on 127.0.0.1 is already taken (%s); stop what listens there" % (port, e))
    finally:
        s.close()


def serve(state_dir, www, lifetime):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)

    class Quiet(http.server.ThreadingHTTPServer):
        allow_reuse_address = True
    httpd = Quiet(("127.0.0.1", 80), lambda *a, **k: Handler(*a, directory=www, **k))
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(www)
    FTPHandler.authorizer = authorizer
    FTPHandler.passive_ports = range(60000, 60100)
    ftpd = FTPServer(("127.0.0.1", 21), FTPHandler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    threading.Thread(target=ftpd.serve_forever, daemon=True).start()
    with open(os.path.join(state_dir, "pid"), "w") as f:
        f.write(str(os.getpid()))
    open(os.path.join(state_dir, "ready"), "w").close()
    time.sleep(lifetime)
    os._exit(0)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("start", "stop"):
        sys.exit(__doc__)
    state_dir = os.path.abspath(sys.argv[2])
    os.makedirs(state_dir, exist_ok=True)
    pid_file = os.path.join(state_dir, "pid")
    if sys.argv[1] == "stop":
        if os.path.exists(pid_file):
            with open(pid_file) as f:
                pid = int(f.read())
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            os.remove(pid_file)
        ready = os.path.join(state_dir, "ready")
        if os.path.exists(ready):
            os.remove(ready)
        return
    args = sys.argv[3:]
    lifetime = int(args[args.index("--lifetime") + 1]) if "--lifetime" in args else 1800
    big = int(args[args.index("--big") + 1]) if "--big" in args else 0
    www = os.path.join(state_dir, "www")
    make_tree(www, big)
    for port in (80, 21):
        check_port(port)
    ready = os.path.join(state_dir, "ready")
    if os.path.exists(ready):
        os.remove(ready)
    if os.fork() == 0:
        os.setsid()
        if os.fork() != 0:
            os._exit(0)
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        serve(state_dir, www, lifetime)
    deadline = time.time() + 10
    while not os.path.exists(ready):
        if time.time() > deadline:
            sys.exit("net_servers: the servers did not start within 10 s")
        time.sleep(0.05)


if __name__ == "__main__":
    main()
