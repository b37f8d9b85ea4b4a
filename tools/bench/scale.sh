#!/usr/bin/env bash
# Measures how the workbench's costs grow with the shop's data: for the
# shipped tables and the synthetic sets of 50,000 and 500,000 transistors (the
# other tables from the shipped set), in one run, each a median of RUNS:
#   cold start      process start -> end of start-up (trace "inicio InicializaSistema fim"), one launch per run
#   table open      Transistores.db opened at start-up (trace "abre"/"abre-fim")
#   keystroke       one change of the transistor quick search (its own time, in the trace)
#   selective       equivalence search, every criterion at 0 %, a part with 2 equivalents: click -> filled grid
#   broad           only "Pesquisar Pd até" at 500 %, the part whose result is nearest a third of the table
#   memory          velkapp's peak resident memory (VmHWM) before and after the broad searches, and its
#                   private memory (RssAnon) sampled before and during them
# and then the ratios asked for: cold start and keystroke against the shipped
# tables, the layer against SQLite called directly (velk-bench-equiv, native
# and under Wine), and memory against the bytes of the broad result's text.
# The reference parts are chosen by velk-bench-equiv --references. Not a test.
#   tools/bench/scale.sh [RUNS]     (needs tools/build.sh host and win; builds build/bench itself)
runs=${1:-5}
source "$(dirname "$0")/comum.sh"

# The native measurements run without sanitizers: a build of their own.
source "$(dirname "$0")/native.sh"
bench_build velk-tablegen velk-bench-equiv
tablegen=$bench/tools/tablegen/velk-tablegen
equiv=$bench/tools/bench/velk-bench-equiv
equiv_win=$win/tools/bench/velk-bench-equiv.exe
[[ -e $equiv_win ]] || { echo "missing $equiv_win: build win first" >&2; exit 1; }

probe_() { "$wine" "$probe" velkapp.exe "$@" >/dev/null; }
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
# trace_ms LINE: the milliseconds a trace line starts with.
ms_of() { cut -d' ' -f1; }

# velkapp's process (a Linux process under Wine), known by its trace file.
app_pid() {
  local p
  for p in $(pgrep -f velkapp.exe); do
    if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "VELK_TRACE=$1"; then echo "$p"; return; fi
  done
  return 1
}
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
# sample_private PID FILE: writes the largest private (anonymous) resident
# memory seen, sampling every 20 ms while the process lives; for the peak of
# what the program itself holds, apart from mapped files and shared libraries.
sample_private() {
  local max=0 v
  while v=$(awk '/^RssAnon:/ {print $2}' "/proc/$1/status" 2>/dev/null) && [[ -n $v ]]; do
    ((v > max)) && max=$v && echo "$max" >"$2"
    sleep 0.02
  done
}

# start FOLDER TRACE: launches velkapp in FOLDER and waits for the end of its start-up.
start() {
  rm -f "$2"
  rm -rf "$1/dados/temp"
  (cd "$1" && VELK_PROBE=1 VELK_TRACE="$2" "$wine" "$app" >/dev/null 2>&1 &)
  local waited=0
  until grep -aq " inicio InicializaSistema fim" "$2" 2>/dev/null; do
    sleep 0.05
    waited=$((waited + 1))
    ((waited < 6000)) || { echo "velkapp did not finish its start-up" >&2; exit 1; }
  done
}
# stop TRACE: closes velkapp and waits until its process has gone.
stop() {
  local pid
  pid=$(app_pid "$1") || { echo "velkapp's process not found" >&2; exit 1; }
  probe_ close || true
  for _ in $(seq 600); do
    [[ -e /proc/$pid ]] || return 0
    sleep 0.05
  done
  echo "velkapp did not end" >&2
  exit 1
}

if "$wine" "$probe" velkapp.exe ping >/dev/null 2>&1; then
  echo "a velkapp is running in this Wine prefix already; end it first" >&2
  exit 1
fi

# search TRACE EXPECTED: clicks "Buscar equivalências" RUNS times; prints the times (ms).
search() {
  local trace=$1 expected=$2
  for _ in $(seq "$runs"); do
    probe_ click TransistoresEquivalentes
    local start end
    start=$(grep -a " equivalencias inicio PesquisarTransistores" "$trace" | tail -1 | ms_of)
    end=$(grep -a " equivalencias fim PesquisarTransistores" "$trace" | tail -1)
    [[ ${end##* } == "$expected" ]] || { echo "the search found ${end##* } rows, not $expected" >&2; exit 1; }
    echo $(($(ms_of <<<"$end") - start))
  done
}

declare -A result
# measure NAME FOLDER: every figure of one set of tables.
measure() {
  local name=$1 folder=$2 trace=$2/trace.txt
  local refs sel sel_rows broad broad_rows text_bytes
  refs=$("$equiv" --dir "$folder/dados" --references)
  read -r _ sel sel_rows <<<"$(grep '^selective ' <<<"$refs")"
  read -r _ broad broad_rows text_bytes <<<"$(grep '^broad ' <<<"$refs")"
  local starts=() opens=()
  for r in $(seq "$runs"); do
    start "$folder" "$trace"
    starts+=("$(grep -a " inicio InicializaSistema fim" "$trace" | ms_of)")
    opens+=($(($(grep -a " abre-fim Transistores.db" "$trace" | ms_of) - $(grep -a " abre Transistores.db" "$trace" | ms_of))))
    if ((r < runs)); then stop "$trace"; fi
  done
  # The last launch stays for the searches. Keystrokes: the quick search jumps
  # between the two reference parts and their prefixes.
  local texts=() i
  for i in $(seq "$runs"); do texts+=("${sel:0:$((${#sel} - i % 3))}" "${broad:0:$((${#broad} - i % 3))}"); done
  for t in "${texts[@]}"; do probe_ settext TBBuscaRapida "$t"; done
  local keys
  keys=$(grep -a " busca-rapida-fim TBBuscaRapida " "$trace" | tail -n "${#texts[@]}" | awk '{print $4 / 1000}')
  probe_ settext TBBuscaRapida "$sel"
  local selective; selective=$(search "$trace" "$sel_rows")
  probe_ settext TBBuscaRapida "$broad"
  for box in CBPesquisarTBIc CBPesquisarTBIcm TBMesmaPolaridade TBMesmoTipoDeUso CBPesquisarTBVce; do probe_ click "$box"; done
  probe_ select PesquisarTBPd 500
  local pid before after private_before private_after
  pid=$(app_pid "$trace") || { echo "velkapp's process not found" >&2; exit 1; }
  before=$(peak_kb "$pid")
  echo 0 >"$work/private"
  sample_private "$pid" "$work/private" &
  local sampler=$!
  sleep 0.2
  private_before=$(cat "$work/private")
  local broad_ms; broad_ms=$(search "$trace" "$broad_rows")
  after=$(peak_kb "$pid")
  private_after=$(cat "$work/private")
  stop "$trace"
  wait "$sampler" || true

  result[$name.start]=$(printf '%s\n' "${starts[@]}" | median)
  result[$name.open]=$(printf '%s\n' "${opens[@]}" | median)
  result[$name.key]=$(median <<<"$keys")
  result[$name.selective]=$(median <<<"$selective")
  result[$name.broad]=$(median <<<"$broad_ms")
  result[$name.before]=$before
  result[$name.after]=$after
  result[$name.text]=$text_bytes
  result[$name.private_before]=$private_before
  result[$name.private_after]=$private_after
  printf '%-8s cold start %6s ms | Transistores.db open %5s ms | keystroke %8s ms | selective (%d rows) %5s ms | broad (%d rows) %6s ms | peak resident memory %d MB before the broad search, %d MB after; the result'"'"'s text %.1f MB\n' \
    "$name" "${result[$name.start]}" "${result[$name.open]}" "${result[$name.key]}" "$sel_rows" "${result[$name.selective]}" \
    "$broad_rows" "${result[$name.broad]}" $((before / 1024)) $((after / 1024)) "$(awk -v b="$text_bytes" 'BEGIN {print b / 1048576}')"
  printf '%-8s   private memory (RssAnon, sampled): %d MB before the broad search, peak %d MB during it\n' "" \
    $((private_before / 1024)) $((private_after / 1024))
  printf '%-8s   sorted runs: cold start %s| open %s| keystrokes %s| selective %s| broad %s\n' "" \
    "$(printf '%s\n' "${starts[@]}" | sort -n | tr '\n' ' ')" "$(printf '%s\n' "${opens[@]}" | sort -n | tr '\n' ' ')" \
    "$(sort -n <<<"$keys" | tr '\n' ' ')" "$(sort -n <<<"$selective" | tr '\n' ' ')" "$(sort -n <<<"$broad_ms" | tr '\n' ' ')"
}

echo "writing the synthetic sets..."
mkdir -p "$work/shipped"
cp -r "$host/dados" "$work/shipped/"
for n in 50000 500000; do
  mkdir -p "$work/$n/dados"
  "$tablegen" --synthetic --transistors "$n" --ics 100 --out "$work/$n/dados" >/dev/null
  for t in Graficos DiodosR DiodosZ Reparos Estoque OS ds; do cp "$host/dados/$t.db" "$work/$n/dados/"; done
done

echo "velkapp under Wine, medians of $runs:"
measure shipped "$work/shipped"
measure 50k "$work/50000"
measure 500k "$work/500000"

echo
echo "the data layer against SQLite called directly in the same process (velk-bench-equiv, medians of $runs):"
for n in 50000 500000; do
  echo "  native, $n transistors:"
  "$equiv" --dir "$work/$n/dados" --runs "$runs" | sed 's/^/    /'
  echo "  under Wine, $n transistors:"
  "$wine" "$equiv_win" --dir "Z:${work//\//\\}\\$n\\dados" --runs "$runs" | tr -d '\r' | sed 's/^/    /'
done

echo
echo "ratios:"
echo "  cold start, 500k / shipped:        $(ratio "${result[500k.start]}" "${result[shipped.start]}") (at most 1.3)"
echo "  keystroke, 500k / shipped:         $(ratio "${result[500k.key]}" "${result[shipped.key]}") (at most 2)"
echo "  memory after the broad search at 500k / the bytes of the result's text (at most 2):"
echo "    peak resident (VmHWM, with Wine, the program's code and mapped table files): $(ratio $((result[500k.after] * 1024)) "${result[500k.text]}")"
echo "    peak private (RssAnon):                                                        $(ratio $((result[500k.private_after] * 1024)) "${result[500k.text]}")"
echo "    growth of the private peak during the broad search:                            $(ratio $(((result[500k.private_after] - result[500k.private_before]) * 1024)) "${result[500k.text]}")"
