#!/usr/bin/env bash
# Measures the network source: a 100 MB file from the local HTTP test server
# (tests/installer/net_servers.py, 127.0.0.1:80) through
# TCustomNetInstallLocation and WinInet under Wine (velk-bench-net), against
# curl's GET of the same URL into a file, interleaved round by round (both
# timed without their process's start). Prints medians with their spread and
# the ratio. Not a test.
#   tools/bench/net_source.sh [RUNS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
source "$here/tools/bench/stats.sh"
runs=${1:-5}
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

echo "load before: $(load_average)"
ours=() theirs=()
for ((i = 0; i < runs; i++)); do
  rm -f "$state/copy.1" "$state/curl.1"
  read -r _ bytes seconds < <("$here/tools/wine-run.sh" "$bench" 127.0.0.1 pub big.1 "Z:$state/copy.1" 1 | tr -d '\r')
  cmp -s "$served" "$state/copy.1" || { echo "the network source's copy differs from the served file" >&2; exit 1; }
  ours+=("$seconds")
  theirs+=("$(curl -s -o "$state/curl.1" -w '%{time_total}' "$url")")
  cmp -s "$served" "$state/curl.1" || { echo "curl's copy differs" >&2; exit 1; }
done
echo "load after: $(load_average)"
echo "file: $bytes bytes; $runs rounds"
echo "network source (WinInet, under Wine), s: $(summary "${ours[@]}") -> $(throughput "$bytes" "${ours[@]}")"
echo "curl (native), s:                        $(summary "${theirs[@]}") -> $(throughput "$bytes" "${theirs[@]}")"
echo "time ratio network source / curl: $(ratio_of "${ours[*]}" "${theirs[*]}")"
