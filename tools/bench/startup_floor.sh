#!/usr/bin/env bash
# velkapp's start-up against the platform's floor, in one run: launch (the
# script starts Wine) -> end of start-up (trace "inicio InicializaSistema
# fim") on the shipped tables, against a minimal Win32 program that makes,
# shows and paints one window (velk-bench-minimal: launch -> the end of its
# first paint) and against `wine cmd /c exit` (launch -> exit). The launches
# are interleaved (minimal, velkapp, cmd, minimal, ...) so that a busy
# machine weighs on each alike; each figure is a median of RUNS. Beside the
# wall time, the CPU time over the same span of the program's process and of
# the Wine server (the private prefix's own, see comum.sh: it serves no other
# program), steadier than wall time on a busy machine. Prints both sides and
# the ratios. The programs run as shipped (stripped). Not a test.
#   tools/bench/startup_floor.sh [RUNS]     (needs tools/build.sh host and win)
runs=${1:-7}
source "$(dirname "$0")/comum.sh"
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive number" >&2; exit 2; }
minimal=$win/tools/bench/velk-bench-minimal.exe
[[ -e $minimal ]] || { echo "missing $minimal: build win first" >&2; exit 1; }

mkdir -p "$work/bin" "$work/shipped"
# VELK_APP=EXE measures another build of velkapp (an earlier one, say).
i686-w64-mingw32-strip -o "$work/bin/velkapp.exe" "${VELK_APP:-$app}"
i686-w64-mingw32-strip -o "$work/bin/velk-bench-minimal.exe" "$minimal"
app=$work/bin/velkapp.exe
minimal=$work/bin/velk-bench-minimal.exe
cp -r "$host/dados" "$work/shipped/"

if "$wine" "$probe" velkapp.exe ping >/dev/null 2>&1; then
  echo "a velkapp is running in this Wine prefix already; end it first" >&2
  exit 1
fi
server=$(pid_of wineserver "WINEPREFIX=$prefix") || { echo "the Wine server of $prefix not found" >&2; exit 1; }

# Each run sets wall (ms from launch to the mark), cpu (the program's process)
# and server_cpu (the Wine server's) over the same span.
wait_for() {  # wait_for FILE [TEXT]: until FILE exists (and holds TEXT), 5 minutes at most
  local waited=0
  until [[ -e $1 ]] && { [[ -z ${2:-} ]] || grep -aqF "$2" "$1"; }; do
    sleep 0.01
    waited=$((waited + 1))
    ((waited < 30000)) || { echo "no $1${2:+ with \"$2\"}" >&2; exit 1; }
  done
}
wait_gone() {  # wait_gone PID: until the process has ended
  for _ in $(seq 600); do
    [[ -e /proc/$1 ]] || return 0
    sleep 0.05
  done
  echo "process $1 did not end" >&2
  exit 1
}

run_minimal() {
  local mark=$work/painted.$1 t0 t1 s0 pid
  rm -f "$mark"
  s0=$(cpu_ms "$server")
  t0=$(date +%s%N)
  # It ends by itself, 0.5 s after it has started.
  (VELK_BENCH_PAINTED="Z:${mark//\//\\}" "$wine" "$minimal" 500 >/dev/null 2>&1 &)
  wait_for "$mark"
  t1=$(date +%s%N)
  server_cpu=$(($(cpu_ms "$server") - s0))
  pid=$(pid_of velk-bench-minimal.exe "VELK_BENCH_PAINTED=Z:${mark//\//\\}") || { echo "velk-bench-minimal's process not found" >&2; exit 1; }
  cpu=$(cpu_ms "$pid")
  wall=$(((t1 - t0) / 1000000))
  wait_gone "$pid"
}

run_velkapp() {
  local trace=$work/trace.$1 t0 t1 s0 pid
  rm -rf "$work/shipped/dados/temp"
  s0=$(cpu_ms "$server")
  t0=$(date +%s%N)
  (cd "$work/shipped" && VELK_PROBE=1 VELK_TRACE="$trace" "$wine" "$app" >/dev/null 2>&1 &)
  wait_for "$trace" " inicio InicializaSistema fim"
  t1=$(date +%s%N)
  server_cpu=$(($(cpu_ms "$server") - s0))
  pid=$(pid_of velkapp.exe "VELK_TRACE=$trace") || { echo "velkapp's process not found" >&2; exit 1; }
  cpu=$(cpu_ms "$pid")
  wall=$(((t1 - t0) / 1000000))
  "$wine" "$probe" velkapp.exe close >/dev/null 2>&1 || true
  wait_gone "$pid"
}

run_cmd() {
  local t0 t1 s0
  s0=$(cpu_ms "$server")
  t0=$(date +%s%N)
  "$wine" cmd /c exit 0 >/dev/null 2>&1
  t1=$(date +%s%N)
  server_cpu=$(($(cpu_ms "$server") - s0))
  cpu=nan  # the process has gone by then
  wall=$(((t1 - t0) / 1000000))
}

declare -A walls cpus servers
for i in $(seq "$runs"); do
  for who in minimal velkapp cmd; do
    "run_$who" "$i"
    walls[$who]+="$wall " cpus[$who]+="$cpu " servers[$who]+="$server_cpu "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0 && a == a + 0) printf "%.2f", a / b; else print "n/a"}'; }
sorted() { tr ' ' '\n' | grep -v '^$' | sort -n | tr '\n' ' '; }
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "start-up against the platform's floor, shipped tables; medians of $runs interleaved runs (load average $load)"
printf '%-44s %8s %10s %12s   %s\n' "" "wall ms" "process ms" "server ms" "wall, sorted runs"
row() {  # row LABEL WHO
  printf '%-44s %8s %10s %12s   %s\n' "$1" "$(median <<<"${walls[$2]}")" "$(median <<<"${cpus[$2]}")" \
    "$(median <<<"${servers[$2]}")" "$(sorted <<<"${walls[$2]}")"
}
row "velkapp: launch -> end of start-up" velkapp
row "minimal: launch -> end of its first paint" minimal
row "wine cmd /c exit: launch -> exit" cmd
v=$(median <<<"${walls[velkapp]}") m=$(median <<<"${walls[minimal]}")
vc=$(median <<<"${cpus[velkapp]}") mc=$(median <<<"${cpus[minimal]}")
vs=$(median <<<"${servers[velkapp]}") ms=$(median <<<"${servers[minimal]}")
printf 'ratio velkapp / minimal: wall %s, process CPU %s, process and server CPU %s\n' \
  "$(ratio "$v" "$m")" "$(ratio "$vc" "$mc")" "$(ratio $((vc + vs)) $((mc + ms)))"
