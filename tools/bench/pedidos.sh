#!/usr/bin/env bash
# Counts the Wine server requests of velkapp's start-up on the shipped tables:
# from process start to the end of the start-up (the trace line "inicio
# InicializaSistema fim"), with a wineserver of its own that traces every
# request (WINEDEBUG=+server), in a copy of the prefix. Prints the total,
# velkapp's own with the windows it made and moved, and the most frequent
# requests. Not a test.
#   tools/bench/pedidos.sh [VELKAPP.EXE]     (needs tools/build.sh host and win)
#   VELK_KEEP=FILE keeps the counted part of the server's log; VELK_TOP=N lists
#   the N most frequent requests (15).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
app=${1:-$here/build/win/app/velkapp.exe}
probe=$here/build/win/tools/probe/velkprobe.exe
dados=$here/build/host/dados
for f in "$app" "$probe" "$dados/Transistores.db"; do
  [[ -e $f ]] || { echo "missing $f: build host and win first" >&2; exit 1; }
done
work=$(mktemp -d /tmp/velk-pedidos.XXXXXX)
cleanup() {
  WINEPREFIX=$work/wine wineserver -k >/dev/null 2>&1 || true
  if [[ -n ${VELK_KEEP:-} && -e $work/startup.log ]]; then cp "$work/startup.log" "$VELK_KEEP"; fi
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$velk_prefix_tests" "$work/wine"
velk_wine "$work/wine"
mkdir -p "$work/run"
cp -r "$dados" "$work/run/"
cp "$app" "$work/run/velkapp.exe"
log=$work/server.log
# The server traces to its standard error; the boot's requests come before the mark.
WINEDEBUG=+server wineserver -f -p -d1 2>"$log" &
wine cmd /c exit 0 >/dev/null 2>&1
mark=$(wc -l <"$log")
trace=$work/run/trace.txt
(cd "$work/run" && VELK_PROBE=1 VELK_TRACE="$trace" wine velkapp.exe >/dev/null 2>&1 &)
waited=0
until grep -aq " inicio InicializaSistema fim" "$trace" 2>/dev/null; do
  sleep 0.1
  waited=$((waited + 1))
  ((waited < 3000)) || { echo "velkapp did not finish its start-up" >&2; exit 1; }
done
end=$(wc -l <"$log")
wine "$probe" velkapp.exe close >/dev/null 2>&1 || true
# A request is "TID: name( args )"; its reply is "TID: name() = STATUS ...".
sed -n "$((mark + 1)),${end}p" "$log" >"$work/startup.log"
requests=$(grep -aE '^[0-9a-f]{4}: [a-z_0-9]+\(' "$work/startup.log" | grep -avE '^[0-9a-f]{4}: [a-z_0-9]+\(\) = ')
# velkapp's own: its first thread (the one that makes the main window) and
# the threads it starts in its own process (not the first thread of a
# process it starts, such as the desktop's when the server is new); with
# the windows they made and the window moves they asked for.
read -r own windows moves < <(python3 - "$work/startup.log" <<'PY'
import re, sys
lines = open(sys.argv[1], errors="replace").read().split("\n")
main = next(l[:4] for l in lines if 'class=L"VelkForm"' in l)
threads, own_new = {main}, set()
count = windows = moves = 0
for l in lines:
    m = re.match(r"^([0-9a-f]{4}): ([a-z_0-9]+)\((.*)", l)
    if not m or m.group(1) not in threads:
        continue
    name, rest = m.group(2), m.group(3)
    if rest.startswith(") = "):
        t = re.search(r"\btid=([0-9a-f]+)", rest)
        if name == "new_thread" and t and m.group(1) in own_new:
            threads.add(t.group(1)[-4:])
            own_new.discard(m.group(1))
        continue
    count += 1
    if name == "new_thread" and "process=ffffffff" in rest:
        own_new.add(m.group(1))
    windows += name == "create_window"
    moves += name == "set_window_pos"
print(count, windows, moves)
PY
)
printf 'Wine server requests of the start-up on the shipped tables: %d (all processes), %d (velkapp)\n' \
  "$(wc -l <<<"$requests")" "$own"
printf "velkapp's windows made: %d; window moves (set_window_pos): %d\n" "$windows" "$moves"
echo "most frequent:"
sed -E 's/^[0-9a-f]{4}: ([a-z_0-9]+)\(.*/\1/' <<<"$requests" | sort | uniq -c | sort -rn | head -n "${VELK_TOP:-15}"
