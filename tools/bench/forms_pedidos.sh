#!/usr/bin/env bash
# The Wine server requests that each text input adds to a page in the viewer:
# `htmlprobe view` (1024 x 768) loads, lays out and paints a page of N inputs
# (default 101) and one of a single input, each with a wineserver of its own
# that traces every request (WINEDEBUG=+server), in a copy of the tests'
# prefix; from the probe's start to its end (its windows' destruction
# included). Prints the requests per added input, by name. Not a test.
#   tools/bench/forms_pedidos.sh [N] [PROBE.EXE]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
count=${1:-101}
probe=${2:-$here/build/win/tools/htmlprobe/htmlprobe.exe}
[[ -x $probe ]] || { echo "missing $probe: run tools/build.sh win first" >&2; exit 1; }
((count > 1)) || { echo "N must be above 1" >&2; exit 2; }
work=$(mktemp -d /tmp/velk-forms-pedidos.XXXXXX)
cleanup() {
  WINEPREFIX=$work/wine wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
page() { python3 "$(dirname "${BASH_SOURCE[0]}")/form_page.py" "$1" >"$2"; }  # page N FILE
traced() {  # traced N LOG: the probe's requests on a page of N inputs
  rm -rf "$work/wine"
  cp -a "$velk_prefix_tests" "$work/wine"
  velk_wine "$work/wine"
  page "$1" "$work/page.htm"
  WINEDEBUG=+server wineserver -f -p -d1 2>"$work/server.log" &
  local server=$! mark end
  wine cmd /c exit 0 >/dev/null 2>&1  # the prefix's own start comes before the mark
  mark=$(wc -l <"$work/server.log")
  (cd "$work" && WINEDEBUG=-all wine "$probe" view --size 1024x768 --lines page.htm --wait 0 >/dev/null)
  end=$(wc -l <"$work/server.log")
  sed -n "$((mark + 1)),${end}p" "$work/server.log" >"$2"
  wineserver -k >/dev/null 2>&1 || true
  wait "$server" || true  # killed: its status says so
}
traced 1 "$work/one.log"
traced "$count" "$work/many.log"
python3 - "$work/one.log" "$work/many.log" "$count" <<'PY'
import collections, re, sys
def requests(path):  # "TID: name( args )"; a reply is "TID: name() = STATUS ..."
    found = collections.Counter()
    for line in open(path, errors="replace"):
        m = re.match(r"^[0-9a-f]{4}: ([a-z_0-9]+)\((.*)", line)
        if m and not m.group(2).startswith(") = "):
            found[m.group(1)] += 1
    return found
one, many, n = requests(sys.argv[1]), requests(sys.argv[2]), int(sys.argv[3]) - 1
print(f"Wine server requests per text input ({n + 1} inputs against 1): "
      f"{(sum(many.values()) - sum(one.values())) / n:.1f}")
for name in sorted(set(one) | set(many), key=lambda k: (one[k] - many[k], k)):
    each = (many[name] - one[name]) / n
    if abs(each) >= 0.05:
        print(f"  {name:28s} {each:6.2f}")
PY
