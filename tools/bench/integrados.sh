#!/usr/bin/env bash
# Measures the IC search in velkapp, in one run, on synthetic IC tables of
# 15,620 and 156,200 parts (or the ICS given), of which 3,000 and about
# 30,000 identifications hold the search text "74" (about a fifth at any size;
# counted in the table with sqlite3): the time from
# the click on "Buscar" to the result page laid out in the tab's viewer
# (table scan, page lines, parse and layout), read from the trace lines the
# search writes at its start ("integrados pesquisa inicio") and end
# ("integrados pesquisa fim LINES"), with the steps between (the page's
# lines built, the memo CodigoFonte filled); against `lynx -dump -width=140` and
# `w3m -dump -cols 140` on the page it built, each process start included, as
# ratios of the medians. The page reaches the comparison through a file the
# program writes from CodigoFonte (the probe's "savetext"), after the timed
# searches: pulled through a probe answer, a page of 30,000 hits takes longer
# than the probe waits. After the searches, velkapp's private memory
# (RssAnon: anonymous resident pages) and its peak resident memory (VmHWM),
# with the page still on the screen. Not a test.
# Each size gets a velkapp of its own, ended before the next size starts.
#   tools/bench/integrados.sh [RUNS [ICS...]]     (needs tools/build.sh host and win, sqlite3, lynx and w3m)
#   VELK_APP=EXE measures another build of velkapp (an earlier one, say).
runs=${1:-5}
shift $(($# > 0 ? 1 : 0))
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(15620 156200)
source "$(dirname "$0")/comum.sh"
app=${VELK_APP:-$app}
for tool in sqlite3 lynx w3m; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/setup.sh" >&2; exit 1; }
done
((runs >= 5)) || { echo "RUNS must be at least 5 (a median of fewer says little)" >&2; exit 2; }
for ics in "${sizes[@]}"; do
  [[ $ics =~ ^[1-9][0-9]*$ ]] || { echo "ICS must be a positive number" >&2; exit 2; }
done
# The generator's stream runs through the tables in order, so the transistor
# count is fixed too: with 15,620 ICs exactly 3,000 identifications hold "74".
# A hit holds the text anywhere in its identification, letter case counting.
texto=74
probe_() { "$wine" "$probe" velkapp.exe "$@"; }
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ms_of() {  # ms_of COMMAND...: the wall time of one run in milliseconds, output dropped
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf (b > 0) ? "%.2f" : "n/a", a / b}'; }

# measure ICS: one size, start to end: its tables, its velkapp, the searches,
# the saved page, lynx and w3m on it; prints its lines of the report.
measure() {
  local ics=$1 folder=$work/ics$1
  local trace=$folder/trace.txt page=$folder/pagina.htm waited=0 pid
  large_set "$folder/dados" 10 "$ics"
  local acertos
  acertos=$(sqlite3 "$folder/dados/Integrados.db" "select count(*) from Integrados where instr(Identificacao, '$texto') > 0")
  (cd "$folder" && VELK_PROBE=1 VELK_TRACE="$trace" "$wine" "$app" >/dev/null 2>&1 &)
  until grep -aq " inicio InicializaSistema fim" "$trace" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    ((waited < 1200)) || { echo "velkapp did not finish its start-up" >&2; exit 1; }
  done
  probe_ select PageControl1 "CI's" >/dev/null
  probe_ settext CIPesquisa "$texto" >/dev/null
  local app_times=() scan_times=() memo_times=() viewer_times=() linhas=""
  at() { grep -a " integrados pesquisa $1" "$trace" | tail -1 | cut -d' ' -f1; }
  ends() { awk '/ integrados pesquisa fim / {n++} END {print n + 0}' "$trace"; }
  for _ in $(seq "$runs"); do
    local before start built filled end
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
  local pid private peak
  pid=$(pid_of velkapp.exe "VELK_TRACE=$trace") || { echo "velkapp's process not found" >&2; exit 1; }
  private=$(awk '/^RssAnon:/ {print $2}' "/proc/$pid/status")
  peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  # 8 head lines, 16 for the table's head, 6 per hit, 4 at the end.
  [[ $linhas == $((8 + 16 + 6 * acertos + 4)) ]] || { echo "the page has $linhas lines, not those of $acertos hits" >&2; exit 1; }
  # The memo's text, each line ended by CR LF, as the program holds it.
  probe_ savetext CodigoFonte "Z:${page//\//\\}" >/dev/null
  local saved
  saved=$(grep -c '' "$page")
  [[ $saved == "$linhas" ]] || { echo "the saved page has $saved lines, the search built $linhas" >&2; exit 1; }
  probe_ close >/dev/null 2>&1 || true
  for _ in $(seq 200); do
    probe_ ping >/dev/null 2>&1 || break
    sleep 0.05
  done
  local lynx_times=() w3m_times=()
  for _ in $(seq "$runs"); do
    lynx_times+=($(ms_of lynx -dump -width=140 "$page"))
    w3m_times+=($(ms_of w3m -dump -cols 140 "$page"))
  done
  local a l w
  a=$(median "${app_times[@]}")
  l=$(median "${lynx_times[@]}")
  w=$(median "${w3m_times[@]}")
  echo "$ics synthetic ICs, \"$texto\" held by $acertos identifications ($linhas page lines, $(wc -c <"$page") bytes); medians of $runs runs"
  printf 'velkapp Buscar to laid out %6s ms   (table scan and page lines %s ms, CodigoFonte %s ms, viewer parse and layout %s ms)\n' \
    "$a" "$(median "${scan_times[@]}")" "$(median "${memo_times[@]}")" "$(median "${viewer_times[@]}")"
  printf 'velkapp private memory with the page shown %.1f MB (RssAnon), peak resident %.1f MB (VmHWM)\n' \
    "$(awk -v k="$private" 'BEGIN {print k / 1024}')" "$(awk -v k="$peak" 'BEGIN {print k / 1024}')"
  printf 'lynx -dump -width=140      %6s ms   ratio %s\n' "$l" "$(ratio "$a" "$l")"
  printf 'w3m -dump -cols 140        %6s ms   ratio %s\n' "$w" "$(ratio "$a" "$w")"
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for ics in "${sizes[@]}"; do measure "$ics"; done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
