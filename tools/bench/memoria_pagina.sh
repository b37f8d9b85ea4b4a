#!/usr/bin/env bash
# Where a large page's memory goes on the workbench's path, under Wine: the
# IC result page of HITS hits (default 31,543) taken in steps by
# velk-bench-viewer --memory (the page's text read, handed to a hidden memo,
# the viewer control's layout, a paint); after each step the process's
# private memory (RssAnon: anonymous resident pages) and its peak resident
# memory (VmHWM), with the growth of each step. Not a test; needs the host
# and win configurations built.
#   tools/bench/memoria_pagina.sh [HITS]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/bench/comum.sh"
hits=${1:-31543}
page=$work/pagina.htm
"$host/tools/icpage/icpage" "$hits" >"$page"
mkfifo "$work/in"
exec 7<>"$work/in"
tag=VELK_MEMORIA=$$
env "$tag" "$wine" "$win/tools/bench/viewer/velk-bench-viewer.exe" --memory "$page" <"$work/in" >"$work/out" &
runner=$!
echo "IC page of $hits hits, $(wc -c <"$page") bytes; load average $(cut -d' ' -f1-3 /proc/loadavg)"
pid="" seen=0 before=0
while kill -0 "$runner" 2>/dev/null; do
  lines=$(grep -c '^step ' "$work/out" || true)
  if ((lines > seen)); then
    seen=$lines
    [[ -n $pid ]] || pid=$(pid_of velk-bench-viewer.exe "$tag")
    anon=$(awk '/^RssAnon:/ {print $2}' "/proc/$pid/status")
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    printf '%-36s private %7.1f MB (%+7.1f MB)  peak resident %7.1f MB\n' "$(grep '^step ' "$work/out" | tail -1 | cut -d' ' -f2-)" \
      "$(awk -v k="$anon" 'BEGIN {print k / 1024}')" "$(awk -v k="$anon" -v b="$before" 'BEGIN {print (k - b) / 1024}')" \
      "$(awk -v k="$hwm" 'BEGIN {print k / 1024}')"
    before=$anon
    echo >&7
  fi
  sleep 0.1
done
wait "$runner"
grep -v '^step ' "$work/out" || true
