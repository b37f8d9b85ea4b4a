#!/usr/bin/env bash
# Measures the HTTP client: a 10 MB body from the scripted local server
# through T_HTTP (velk-bench-http under Wine: HEAD, then GET, as the update
# check asks) against curl's GET of the same URL. Not a test.
#   tools/bench/http.sh [RUNS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
runs=${1:-5}
bench=$here/build/win/tests/http/velk-bench-http.exe
[[ -e $bench ]] || { echo "missing $bench: build win first" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is missing" >&2; exit 1; }
server=$here/tests/http/scripted_server.py
state=$(mktemp -d /tmp/velk-bench-http.XXXXXX)
cleanup() { python3 "$server" stop "$state"; rm -rf "$state"; }
trap cleanup EXIT
python3 "$server" start "$state" --lifetime 600
port=$(python3 - "$state" <<'PY'
import socket, sys
c = socket.create_connection(("127.0.0.1", int(open(sys.argv[1] + "/control_port").read())))
# 10 MB: 1 KiB repeated 10240 times.
c.sendall(b'new [{"status":"HTTP/1.0 200 OK","headers":["Content-Type: application/octet-stream"],'
          b'"body":"' + b"x" * 1023 + b'\\n","repeat":10240}]\n')
print(c.recv(64).decode().strip())
PY
)
url=http://127.0.0.1:$port/v/corpo.bin

read -r _ bytes best median < <("$here/tools/wine-run.sh" "$bench" "$url" "$runs" | tr -d '\r')
curl_times=()
for ((i = 0; i < runs; i++)); do
  t=$(curl -s -o /dev/null -w '%{time_total}' "$url")
  size=$(curl -s "$url" | wc -c)
  [[ $size == "$bytes" ]] || { echo "curl got $size bytes, T_HTTP $bytes" >&2; exit 1; }
  curl_times+=("$t")
done
python3 - "$bytes" "$best" "$median" "${curl_times[@]}" <<'PY'
import statistics, sys
size = int(sys.argv[1]); best = float(sys.argv[2]); median = float(sys.argv[3])
curl = sorted(float(t) for t in sys.argv[4:])
mb = size / 1e6
print("body: %d bytes" % size)
print("T_HTTP (HEAD + GET, under Wine): best %.3f s, median %.3f s -> %.1f MB/s (median)" % (best, median, mb / median))
print("curl (GET, native):              best %.3f s, median %.3f s -> %.1f MB/s (median)" % (curl[0], statistics.median(curl), mb / statistics.median(curl)))
print("throughput ratio T_HTTP / curl (medians): %.2f" % (statistics.median(curl) / median))
PY
