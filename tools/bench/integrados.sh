#!/usr/bin/env bash
# Measures the IC search in velkapp on a synthetic IC table of 15,620 parts,
# 3,000 of whose identifications hold the search text "74": the time from
# the click on "Buscar" to the result page laid out in the tab's viewer
# (table scan, page lines, parse and layout), read from the trace lines the
# search writes at its start ("integrados pesquisa inicio") and end
# ("integrados pesquisa fim LINES"), with the steps between (the page's
# lines built, the memo CodigoFonte filled); against `lynx -dump -width=140` and
# `w3m -dump -cols 140` on the page it built (saved from CodigoFonte), each
# process start included, as ratios of the medians. Not a test.
#   tools/bench/integrados.sh [RUNS]     (needs tools/build.sh host and win, lynx and w3m)
runs=${1:-5}
source "$(dirname "$0")/comum.sh"
for tool in lynx w3m; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/setup.sh" >&2; exit 1; }
done
((runs >= 5)) || { echo "RUNS must be at least 5 (a median of fewer says little)" >&2; exit 2; }

# The generator's stream runs through the tables in order, so the transistor
# count is fixed too: with these counts exactly 3,000 identifications hold "74".
texto=74 acertos=3000
large_set "$work/dados" 10 15620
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
# The memo's text, each line ended by CR LF as the program writes it: the
# probe prints it in text mode (CR CR LF for each line break, and one more
# line break at the end), undone here.
probe_ get CodigoFonte text | sed 's/\r\r$/\r/' | sed '$d' >"$page"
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
echo "15,620 synthetic ICs, \"$texto\" held by $acertos identifications ($linhas page lines, $(wc -c <"$page") bytes); medians of $runs runs"
printf 'velkapp Buscar to laid out %6s ms   (table scan and page lines %s ms, CodigoFonte %s ms, viewer parse and layout %s ms)\n' \
  "$a" "$(median "${scan_times[@]}")" "$(median "${memo_times[@]}")" "$(median "${viewer_times[@]}")"
printf 'lynx -dump -width=140      %6s ms   ratio %s\n' "$l" "$(ratio "$a" "$l")"
printf 'w3m -dump -cols 140        %6s ms   ratio %s\n' "$w" "$(ratio "$a" "$w")"
