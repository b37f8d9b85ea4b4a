#!/usr/bin/env bash
# Measures the HTTP client: a 10 MB body from the scripted local server
# through T_HTTP (velk-bench-http under Wine: HEAD, then GET, as the update
# check asks) against curl making the same two requests. Prints medians of
# interleaved rounds with their spread, and the ratio. Not a test.
#   tools/bench/http.sh [RUNS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
source "$here/tools/bench/stats.sh"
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

# Interleaved round by round: T_HTTP's HEAD and GET (timed inside its
# program, so Wine's start is not counted), then curl making the same two
# requests, HTTP/1.0, each on a connection of its own (curl's own times of
# the two transfers, so its start is not counted either).
echo "load before: $(load_average)"
ours=() theirs=()
for ((i = 0; i < runs; i++)); do
  read -r _ bytes seconds < <("$here/tools/wine-run.sh" "$bench" "$url" 1 | tr -d '\r')
  ours+=("$seconds")
  mapfile -t transfers < <(curl -s --http1.0 -I -o /dev/null -w '%{time_total} %{size_download}\n' "$url" \
    --next -s --http1.0 -o /dev/null -w '%{time_total} %{size_download}\n' "$url")
  ((${#transfers[@]} == 2)) || { echo "curl made ${#transfers[@]} transfers, not 2" >&2; exit 1; }
  [[ ${transfers[1]#* } == "$bytes" ]] || { echo "curl got ${transfers[1]#* } bytes, T_HTTP $bytes" >&2; exit 1; }
  theirs+=("$(LC_ALL=C awk -v h="${transfers[0]% *}" -v g="${transfers[1]% *}" 'BEGIN {printf "%.4f", h + g}')")
done
echo "load after: $(load_average)"
echo "body: $bytes bytes; $runs rounds"
echo "T_HTTP HEAD + GET (under Wine), s: $(summary "${ours[@]}") -> $(throughput "$bytes" "${ours[@]}")"
echo "curl HEAD + GET (native), s:       $(summary "${theirs[@]}") -> $(throughput "$bytes" "${theirs[@]}")"
echo "time ratio T_HTTP / curl: $(ratio_of "${ours[*]}" "${theirs[*]}")"
