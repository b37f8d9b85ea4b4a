#!/usr/bin/env bash
# Measures the IC search in velkapp on a synthetic IC table of 15,620 parts
# (or ICS), 3,000 of whose identifications hold the search text "74" (about a
# fifth at any size; counted in the table with sqlite3): the time from
# the click on "Buscar" to the result page laid out in the tab's viewer
# (table scan, page lines, parse and layout), read from the trace lines the
# search writes at its start ("integrados pesquisa inicio") and end
# ("integrados pesquisa fim LINES"), with the steps between (the page's
# lines built, the memo CodigoFonte filled); against `lynx -dump -width=140` and
# `w3m -dump -cols 140` on the page it built, each process start included, as
# ratios of the medians. The page reaches the comparison through a file the
# program writes from CodigoFonte (the probe's "savetext"), after the timed
# searches: pulled through a probe answer, a page of 30,000 hits takes longer
# than the probe waits. Not a test.
#   tools/bench/integrados.sh [RUNS [ICS]]     (needs tools/build.sh host and win, sqlite3, lynx and w3m)
runs=${1:-5} ics=${2:-15620}
source "$(dirname "$0")/comum.sh"
for tool in sqlite3 lynx w3m; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/setup.sh" >&2; exit 1; }
done
((runs >= 5)) || { echo "RUNS must be at least 5 (a median of fewer says little)" >&2; exit 2; }

[[ $ics =~ ^[1-9][0-9]*$ ]] || { echo "ICS must be a positive number" >&2; exit 2; }
# The generator's stream runs through the tables in order, so the transistor
# count is fixed too: with 15,620 ICs exactly 3,000 identifications hold "74".
# A hit holds the text anywhere in its identification, letter case counting.
texto=74
large_set "$work/dados" 10 "$ics"
acertos=$(sqlite3 "$work/dados/Integrados.db" "select count(*) from Integrados where instr(Identificacao, '$texto') > 0")
trace=$work/trace.txt
probe_() { "$wine" "$probe" velkapp.exe "$@"; }
start_velkapp "$trace"

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ms_of() {  # ms_of COMMAND...: the wall time of one run in milliseconds, output dropped
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}

probe_ select PageControl1 "CI's" >/dev/null
probe_ settext CIPesquisa "$texto" >/dev/null
app_times=() scan_times=() memo_times=() viewer_times=() linhas=""
at() { grep -a " integrados pesquisa $1" "$trace" | tail -1 | cut -d' ' -f1; }
ends() { awk '/ integrados pesquisa fim / {n++} END {print n + 0}' "$trace"; }
for _ in $(seq "$runs"); do
  before=$(ends)
  probe_ click Buscar >/dev/null
  # The probe's click returns once the posted click has been handled.
  [[ $(ends) -gt $before ]] || { echo "the search did not run" >&2; exit 1; }
  start=$(at inicio) built=$(at linhas) filled=$(at memo)
  end=$(grep -a " integrados pesquisa fim" "$trace" | tail -1)
  linhas=${end##* }
  app_times+=($((${end%% *} - start)))
  scan_times+=($((built - start)))
  memo_times+=($((filled - built)))
  viewer_times+=($((${end%% *} - filled)))
done
# 8 head lines, 16 for the table's head, 6 per hit, 4 at the end.
[[ $linhas == $((8 + 16 + 6 * acertos + 4)) ]] || { echo "the page has $linhas lines, not those of $acertos hits" >&2; exit 1; }

page=$work/pagina.htm
# The memo's text, each line ended by CR LF, as the program holds it.
probe_ savetext CodigoFonte "Z:${page//\//\\}" >/dev/null
saved=$(grep -c '' "$page")
[[ $saved == "$linhas" ]] || { echo "the saved page has $saved lines, the search built $linhas" >&2; exit 1; }
lynx_times=() w3m_times=()
for _ in $(seq "$runs"); do
  lynx_times+=($(ms_of lynx -dump -width=140 "$page"))
  w3m_times+=($(ms_of w3m -dump -cols 140 "$page"))
done
a=$(median "${app_times[@]}")
l=$(median "${lynx_times[@]}")
w=$(median "${w3m_times[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf (b > 0) ? "%.2f" : "n/a", a / b}'; }
echo "$ics synthetic ICs, \"$texto\" held by $acertos identifications ($linhas page lines, $(wc -c <"$page") bytes); medians of $runs runs"
printf 'velkapp Buscar to laid out %6s ms   (table scan and page lines %s ms, CodigoFonte %s ms, viewer parse and layout %s ms)\n' \
  "$a" "$(median "${scan_times[@]}")" "$(median "${memo_times[@]}")" "$(median "${viewer_times[@]}")"
printf 'lynx -dump -width=140      %6s ms   ratio %s\n' "$l" "$(ratio "$a" "$l")"
printf 'w3m -dump -cols 140        %6s ms   ratio %s\n' "$w" "$(ratio "$a" "$w")"
