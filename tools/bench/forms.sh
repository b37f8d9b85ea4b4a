#!/usr/bin/env bash
# What form controls add to a page's time in the viewer under Wine: a page of
# N text inputs (default 500) against the same page with one, each loaded,
# laid out and painted by `htmlprobe view` (1024 x 768) in a process of its
# own, the two runs interleaved RUNS times (default 7) with one wineserver
# kept up. Prints each side's median wall time with its spread (min-max) and
# the difference of the medians. Not a test; needs tools/build.sh win.
#   tools/bench/forms.sh [N] [RUNS] [PROBE.EXE]   (another build's probe to compare)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
count=${1:-500} runs=${2:-7}
probe=${3:-$here/build/win/tools/htmlprobe/htmlprobe.exe}
[[ -x $probe ]] || { echo "missing $probe: run tools/build.sh win first" >&2; exit 1; }
work=$(mktemp -d /tmp/velk-forms.XXXXXX)
trap 'rm -rf "$work"' EXIT
page() { python3 "$(dirname "${BASH_SOURCE[0]}")/form_page.py" "$1" >"$2"; }  # page N FILE
page 1 "$work/one.htm"
page "$count" "$work/many.htm"
"$here/tools/wine-run.sh" --server-start
trap '"$here/tools/wine-run.sh" --server-stop; rm -rf "$work"' EXIT
one=() many=()
timed() {  # timed FILE: milliseconds of one probe run that loads and paints it
  local start end
  start=$(date +%s%N)
  (cd "$work" && "$here/tools/wine-run.sh" "$probe" view --size 1024x768 --lines "$1" --wait 0 >/dev/null)
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
timed one.htm >/dev/null  # the first run of a process pays for the disk cache
for ((i = 0; i < runs; i++)); do
  one+=("$(timed one.htm)")
  many+=("$(timed many.htm)")
done
python3 - "$count" "${one[*]}" "${many[*]}" <<'PY'
import statistics, sys
count, one, many = int(sys.argv[1]), [int(v) for v in sys.argv[2].split()], [int(v) for v in sys.argv[3].split()]
m1, m2 = statistics.median(one), statistics.median(many)
print(f"one input:     median {m1:.0f} ms (min {min(one)}, max {max(one)}) of {len(one)} runs")
print(f"{count} inputs:  median {m2:.0f} ms (min {min(many)}, max {max(many)}) of {len(many)} runs")
print(f"added by {count - 1} inputs: {m2 - m1:.0f} ms ({(m2 - m1) / (count - 1):.2f} ms each)")
PY
