# Shared by the measurement scripts (sourced): paths, a work folder removed at
# exit, one wineserver for every run, and the large synthetic set.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$here/tools/env.sh"
host=$here/build/host
win=$here/build/win
app=$win/app/velkapp.exe
probe=$win/tools/probe/velkprobe.exe
wine=$here/tools/wine-run.sh
for f in "$app" "$probe" "$host/tools/tablegen/velk-tablegen" "$host/dados/Transistores.db"; do
  [[ -e $f ]] || { echo "missing $f: build host and win first" >&2; exit 1; }
done

work=$(mktemp -d /tmp/velk-bench.XXXXXX)
started_server=0
cleanup() {
  "$wine" "$probe" velkapp.exe close >/dev/null 2>&1 || true
  ((started_server)) && "$wine" --server-stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
# A copy of the tests' prefix of its own, so that its wineserver serves only
# the programs measured here: a test run beside the measurement neither
# queues behind them nor adds to the Wine server's CPU time.
prefix=$work/prefix
cp -a --reflink=auto "$velk_prefix_tests" "$prefix"
export VELK_WINEPREFIX=$prefix
# One wineserver for every run, so no run pays for its start.
"$wine" --server-start
started_server=1

# large_set DADOS TRANSISTORS ICS [STOCK]: the synthetic transistors, ICs and
# (when STOCK is given) stock items; the other tables come from the shipped set.
large_set() {
  mkdir -p "$1"
  local stock=${4:-0} shipped=(Graficos DiodosR DiodosZ Reparos OS ds)
  ((stock > 0)) || shipped+=(Estoque)
  "$host/tools/tablegen/velk-tablegen" --synthetic --transistors "$2" --ics "$3" --stock "$stock" --out "$1" >/dev/null
  for t in "${shipped[@]}"; do cp "$host/dados/$t.db" "$1/"; done
}

# start_velkapp TRACE: starts velkapp on the work folder with the probe and
# the trace, and waits (2 minutes at most) for the end of its start-up.
start_velkapp() {
  local trace=$1 waited=0
  (cd "$work" && VELK_PROBE=1 VELK_TRACE="$trace" "$wine" "$app" >/dev/null 2>&1 &)
  until grep -aq " inicio InicializaSistema fim" "$trace" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    ((waited < 1200)) || { echo "velkapp did not finish its start-up" >&2; exit 1; }
  done
}

tick=$(getconf CLK_TCK)
# cpu_ms PID: the CPU time (user and system, every thread's) the process has used.
cpu_ms() { sed 's/.*) //' "/proc/$1/stat" | awk -v t="$tick" '{printf "%d\n", ($12 + $13) * 1000 / t}'; }

# The process (a Linux process under Wine) of PROGRAM started with the
# environment variable VAR=VALUE; not wine-run.sh's shell nor its output
# copiers, which carry the same name and environment.
pid_of() {
  local p
  for p in $(pgrep -f "$1"); do
    case $(cat "/proc/$p/comm" 2>/dev/null) in bash | tail | wine-run.sh) continue ;; esac
    local environment
    environment=$(tr '\0' '\n' 2>/dev/null <"/proc/$p/environ") || continue
    if grep -qxF "$2" <<<"$environment"; then echo "$p"; return; fi
  done
  return 1
}
