#!/usr/bin/env bash
# Measures the network source: a 100 MB file from the local HTTP test server
# (tests/installer/net_servers.py, 127.0.0.1:80) through
# TCustomNetInstallLocation and WinInet under Wine (velk-bench-net), against
# curl's GET of the same URL into a file. Not a test.
#   tools/bench/net_source.sh [RUNS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
runs=${1:-3}
bench=$here/build/win/tools/bench/velk-bench-net.exe
[[ -e $bench ]] || { echo "missing $bench: build win first" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is missing" >&2; exit 1; }
server=$here/tests/installer/net_servers.py
state=$(mktemp -d /tmp/velk-bench-net.XXXXXX)
cleanup() { /usr/bin/python3 "$server" stop "$state"; rm -rf "$state"; }
trap cleanup EXIT
/usr/bin/python3 "$server" start "$state" --lifetime 900 --big 100
url=http://127.0.0.1/pub/big.1
served=$state/www/pub/big.1

read -r _ bytes best median < <("$here/tools/wine-run.sh" "$bench" 127.0.0.1 pub big.1 "Z:$state/copy.1" "$runs" | tr -d '\r')
cmp -s "$served" "$state/copy.1" || { echo "the network source's copy differs from the served file" >&2; exit 1; }
curl_times=()
for ((i = 0; i < runs; i++)); do
  curl_times+=("$(curl -s -o "$state/curl.1" -w '%{time_total}' "$url")")
  cmp -s "$served" "$state/curl.1" || { echo "curl's copy differs" >&2; exit 1; }
done
/usr/bin/python3 - "$bytes" "$best" "$median" "${curl_times[@]}" <<'PY'
import statistics, sys
size = int(sys.argv[1]); best = float(sys.argv[2]); median = float(sys.argv[3])
curl = sorted(float(t) for t in sys.argv[4:])
mb = size / 1e6
print("file: %d bytes" % size)
print("network source (WinInet, under Wine): best %.3f s, median %.3f s -> %.1f MB/s (median)" % (best, median, mb / median))
print("curl (native):                        best %.3f s, median %.3f s -> %.1f MB/s (median)" % (curl[0], statistics.median(curl), mb / statistics.median(curl)))
print("throughput ratio network source / curl (medians): %.2f" % (statistics.median(curl) / median))
PY
