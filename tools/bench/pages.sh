#!/usr/bin/env bash
# The viewer on real pages against `lynx -dump -width=140`: the 40 largest
# HTML files (.html, .htm) under the FOLDERs given (by default the whole
# machine but for the system's own trees, the temporary folder, /work and the
# dependency cache), and two synthetic pages of 5,000 and 20,000 definition
# entries. For each page, the medians over RUNS rounds (default 5) of
#   ours     the document builder and layout in-process, natively (the file
#            read, parsed and laid out at width 1000 on a quiet measuring
#            canvas; velk-bench-pages, built without sanitizers in build/bench)
#   lynx     lynx -dump -width=140 of the same file, its process start included
#   control  the viewer control under Wine, LoadHtmlFile until laid out at
#            1024 x 768 (velk-bench-viewer --files; its process start not
#            included)
# with the spread (lowest and highest run) and the ratios ours/lynx (goal at
# most 0.5) and control/lynx (goal at most 1). The rounds interleave: each
# round runs ours and lynx page by page, then the control over the same
# pages. Last, the definition entries' growth: 20,000 against 5,000 (goal at
# most 4). Not a test; needs tools/build.sh win.
#   tools/bench/pages.sh [-r RUNS] [-n COUNT] [FOLDER...]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/bench/native.sh"
runs=5 count=40
while getopts r:n: opt; do
  case $opt in
    r) runs=$OPTARG ;;
    n) count=$OPTARG ;;
    *) echo "usage: tools/bench/pages.sh [-r RUNS] [-n COUNT] [FOLDER...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $runs =~ ^[1-9][0-9]*$ && $count =~ ^[1-9][0-9]*$ ]] || { echo "RUNS and COUNT are positive numbers" >&2; exit 2; }
command -v lynx >/dev/null || { echo "lynx is missing: run tools/setup.sh" >&2; exit 1; }
viewer=$here/build/win/tools/bench/viewer/velk-bench-viewer.exe
[[ -e $viewer ]] || { echo "missing $viewer: run tools/build.sh win" >&2; exit 1; }
bench_build velk-bench-pages

work=$(mktemp -d /tmp/velk-pages.XXXXXX)
started_server=0
cleanup() {
  ((started_server)) && "$here/tools/wine-run.sh" --server-stop >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# The pages: the largest real ones, then the synthetic definition lists.
if (($# > 0)); then
  find "$@" -type f \( -iname '*.html' -o -iname '*.htm' \) -printf '%s\t%p\n' >"$work/found"
else
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /work \
    -o -path "$VELK_CACHE" \) -prune -o -type f \( -iname '*.html' -o -iname '*.htm' \) -printf '%s\t%p\n' >"$work/found"
fi
# Sorted into a file first: head ending early would break sort's pipe.
sort -t$'\t' -k1,1nr "$work/found" >"$work/sorted"
head -n "$count" "$work/sorted" | cut -f2 >"$work/list"
[[ -s $work/list ]] || { echo "no HTML pages found" >&2; exit 1; }
for n in 5000 20000; do
  {
    echo "<html><body><h1>$n definition entries</h1><dl>"
    for ((i = 1; i <= n; i++)); do echo "<dt><a href=\"item$i.html\">item_$i</a><dd>The definition of item $i, a line of words."; done
    echo "</dl></body></html>"
  } >"$work/dl$n.html"
  echo "$work/dl$n.html" >>"$work/list"
done

"$here/tools/wine-run.sh" --server-start
started_server=1
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
for ((round = 1; round <= runs; round++)); do
  "$bench/tools/bench/pages/velk-bench-pages" "$work/list" >>"$work/native"
  "$here/tools/wine-run.sh" "$viewer" --files "$work/list" >>"$work/control"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$work/list" "$work/native" "$work/control" "$runs" <<'EOF'
import os, statistics, sys
pages = [p for p in open(sys.argv[1]).read().split("\n") if p]
ours, lynx, control, height = {}, {}, {}, {}
for line in open(sys.argv[2]):
    o, l, h, path = line.rstrip("\n").split(" ", 3)
    ours.setdefault(path, []).append(float(o))
    lynx.setdefault(path, []).append(float(l))
    height[path] = h
for line in open(sys.argv[3]):
    c, path = line.rstrip("\r\n").split(" ", 1)
    control.setdefault(path, []).append(float(c))
runs = int(sys.argv[4])
for p in pages:
    for table, name in ((ours, "ours"), (lynx, "lynx"), (control, "control")):
        if len(table.get(p, [])) != runs:
            sys.exit(f"{name} has {len(table.get(p, []))} runs of {p}, not {runs}")
med = lambda v: statistics.median(v)
spread = lambda v: f"{min(v):.0f}-{max(v):.0f}"
print(f"medians of {runs} interleaved rounds, ms (lowest-highest run); ratios of the medians")
print(f"{'bytes':>9} {'ours':>8} {'spread':>11} {'lynx':>8} {'spread':>11} {'control':>8} {'spread':>11} "
      f"{'ours/lynx':>9} {'ctl/lynx':>8}  page")
ours_ratios, control_ratios = [], []
real = pages[:-2]
for p in pages:
    o, l, c = med(ours[p]), med(lynx[p]), med(control[p])
    if p in real:
        ours_ratios.append(o / l)
        control_ratios.append(c / l)
    print(f"{os.path.getsize(p):>9} {o:>8.1f} {spread(ours[p]):>11} {l:>8.1f} {spread(lynx[p]):>11} {c:>8.1f} "
          f"{spread(control[p]):>11} {o / l:>9.2f} {c / l:>8.2f}  {p}")
print(f"{len(real)} real pages: ours/lynx median {med(ours_ratios):.2f}, highest {max(ours_ratios):.2f} "
      f"({sum(r <= 0.5 for r in ours_ratios)} of {len(real)} within 0.5); control/lynx median "
      f"{med(control_ratios):.2f}, highest {max(control_ratios):.2f} ({sum(r <= 1 for r in control_ratios)} "
      f"of {len(real)} within 1)")
small, large = pages[-2], pages[-1]
print(f"definition entries, 20,000 against 5,000 (goal at most 4): ours {med(ours[large]) / med(ours[small]):.2f}, "
      f"control {med(control[large]) / med(control[small]):.2f}, lynx {med(lynx[large]) / med(lynx[small]):.2f}")
EOF
