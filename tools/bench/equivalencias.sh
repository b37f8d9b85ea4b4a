#!/usr/bin/env bash
# Measures the transistor equivalence search in velkapp on the large
# synthetic set (50,000 transistors; the other tables from the shipped set):
# the time from the click on "Buscar equivalências" to the filled result grid,
# read from the trace lines the search writes when the click handler starts
# ("equivalencias inicio ...") and when the query is open and the grids hold
# its rows ("equivalencias fim ... ROWS"). Not a test.
#   tools/bench/equivalencias.sh [RUNS]     (needs tools/build.sh host and win)
runs=${1:-5}
source "$(dirname "$0")/comum.sh"

large_set "$work/dados" 50000 100
trace=$work/trace.txt
probe_() { "$wine" "$probe" velkapp.exe "$@" >/dev/null; }

start_velkapp "$trace"

# search NAME: clicks RUNS times and prints the sorted times and the rows found.
search() {
  local name=$1 times=() rows=""
  for _ in $(seq "$runs"); do
    local before; before=$(grep -ac " equivalencias fim PesquisarTransistores" "$trace" || true)
    probe_ click TransistoresEquivalentes
    local start end
    start=$(grep -a " equivalencias inicio PesquisarTransistores" "$trace" | tail -1 | cut -d' ' -f1)
    end=$(grep -a " equivalencias fim PesquisarTransistores" "$trace" | tail -1)
    [[ $(grep -ac " equivalencias fim PesquisarTransistores" "$trace") -gt $before ]] ||
      { echo "the search did not run" >&2; exit 1; }
    rows=${end##* }
    times+=($((${end%% *} - start)))
  done
  printf '%-46s %6s rows  click -> filled grid: %s ms (sorted runs)\n' "$name" "$rows" \
    "$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')"
}

echo "50,000 synthetic transistors, reference part: the first record"
search "every criterion ticked, 0 %"
for combo in PesquisarTBPd PesquisarTBIc PesquisarTBIcm PesquisarTBVceo; do probe_ select "$combo" 50; done
search "every criterion ticked, 50 %"
for box in CBPesquisarTBIc CBPesquisarTBIcm TBMesmaPolaridade TBMesmoTipoDeUso CBPesquisarTBVce; do
  probe_ click "$box"
done
probe_ select PesquisarTBPd 500
search "only \"Pesquisar Pd até\", 500 %"
