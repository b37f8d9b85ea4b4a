#!/usr/bin/env bash
# Measures the IC search in velkapp, in one run, on synthetic IC tables of
# 15,620 and 156,200 parts (or the ICS given), of which 3,000 and about
# 30,000 identifications hold the search text "74" (about a fifth at any size;
# counted in the table with sqlite3): the time from the click on "Buscar" to
# the result page on the screen (table scan, page lines, parse, layout and
# the viewer's repaint), read from the trace lines the search writes at its
# start ("integrados pesquisa inicio") and end ("integrados pesquisa fim
# LINES") and the viewer's after each paint ("visualizador-pintado
# VisualizadorHTML"; the probe's "update" paints what is still due once the
# click has been handled), with the steps between (the page's lines built,
# the memo CodigoFonte filled, the page laid out). Against it `lynx -dump
# -width=140` and `w3m -dump -cols 140` on the page it built: the same span
# (read the page, lay it out, put it out), their process start included, and
# that start measured apart (each on an empty page) and named, with the
# ratios against each figure. The page reaches the comparison through a file
# the program writes from CodigoFonte (the probe's "savetext"), after the
# timed searches: pulled through a probe answer, a page of 30,000 hits takes
# longer than the probe waits. After the searches, velkapp's private memory
# (RssAnon: anonymous resident pages) and its peak resident memory (VmHWM),
# with the page still on the screen; after the first search too, since a
# later one may keep what the one before left. The program runs with its
# debugging sections stripped, as it ships: Wine reads the sections of a
# program into private memory, and the test build's DWARF sections alone are
# 50 MB of it. Figures are medians with their spread. Not a test.
# Each size gets a velkapp of its own, ended before the next size starts.
#   tools/bench/integrados.sh [RUNS [ICS...]]     (needs tools/build.sh host and win, sqlite3, lynx and w3m)
#   VELK_APP=EXE measures another build of velkapp (an earlier one, say).
runs=${1:-5}
shift $(($# > 0 ? 1 : 0))
sizes=("$@")
((${#sizes[@]} > 0)) || sizes=(15620 156200)
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/stats.sh"
app=${VELK_APP:-$app}
objcopy=$(sed -n 's/^CMAKE_OBJCOPY:FILEPATH=//p' "$win/CMakeCache.txt")
[[ -x $objcopy ]] || { echo "no objcopy in build/win/CMakeCache.txt: configure with tools/build.sh win" >&2; exit 1; }
# The probe finds the program by its file name.
mkdir -p "$work/programa"
"$objcopy" --strip-debug "$app" "$work/programa/velkapp.exe"
app=$work/programa/velkapp.exe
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
  local app_times=() scan_times=() memo_times=() viewer_times=() paint_times=() linhas="" first_private=""
  at() { grep -a " integrados pesquisa $1" "$trace" | tail -1 | cut -d' ' -f1; }
  ends() { awk '/ integrados pesquisa fim / {n++} END {print n + 0}' "$trace"; }
  # The end of the first paint of the viewer after the last search's end.
  painted() {
    awk '/ integrados pesquisa fim / {after = 1; t = ""} after && t == "" && / visualizador-pintado VisualizadorHTML / {t = $1}
      END {print t}' "$trace"
  }
  for _ in $(seq "$runs"); do
    local before start built filled end shown
    before=$(ends)
    probe_ click Buscar >/dev/null
    # The probe's click returns once the posted click has been handled.
    [[ $(ends) -gt $before ]] || { echo "the search did not run" >&2; exit 1; }
    probe_ update VisualizadorHTML >/dev/null
    start=$(at inicio) built=$(at linhas) filled=$(at memo)
    end=$(grep -a " integrados pesquisa fim" "$trace" | tail -1)
    shown=$(painted)
    [[ -n $shown ]] || { echo "the viewer did not paint after the search" >&2; exit 1; }
    linhas=${end##* }
    app_times+=($((shown - start)))
    scan_times+=($((built - start)))
    memo_times+=($((filled - built)))
    viewer_times+=($((${end%% *} - filled)))
    paint_times+=($((shown - ${end%% *})))
    if [[ -z $first_private ]]; then
      pid=$(pid_of velkapp.exe "VELK_TRACE=$trace") || { echo "velkapp's process not found" >&2; exit 1; }
      first_private=$(awk '/^RssAnon:/ {print $2}' "/proc/$pid/status")
    fi
  done
  local private peak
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
  # The browsers' own start: each on an empty page, interleaved with the runs.
  : >"$folder/vazia.htm"
  local lynx_times=() w3m_times=() lynx_start=() w3m_start=()
  for _ in $(seq "$runs"); do
    timed lynx -dump -width=140 "$page" >/dev/null
    lynx_times+=("$wall")
    timed lynx -dump -width=140 "$folder/vazia.htm" >/dev/null
    lynx_start+=("$wall")
    timed w3m -dump -cols 140 "$page" >/dev/null
    w3m_times+=("$wall")
    timed w3m -dump -cols 140 "$folder/vazia.htm" >/dev/null
    w3m_start+=("$wall")
  done
  # Each run less the median start of its browser.
  local lynx_net=() w3m_net=() ls ws i
  ls=$(median "${lynx_start[@]}") ws=$(median "${w3m_start[@]}")
  for i in "${!lynx_times[@]}"; do
    lynx_net+=("$(LC_ALL=C awk -v a="${lynx_times[$i]}" -v b="$ls" 'BEGIN {print a - b}')")
    w3m_net+=("$(LC_ALL=C awk -v a="${w3m_times[$i]}" -v b="$ws" 'BEGIN {print a - b}')")
  done
  echo "$ics synthetic ICs, \"$texto\" held by $acertos identifications ($linhas page lines, $(wc -c <"$page") bytes); $runs runs, ms"
  echo "velkapp Buscar to the page on the screen: $(summary "${app_times[@]}")"
  echo "  of which: table scan and page lines $(median "${scan_times[@]}"), CodigoFonte $(median "${memo_times[@]}"), viewer parse and layout $(median "${viewer_times[@]}"), repaint $(median "${paint_times[@]}") (medians)"
  printf 'velkapp private memory with the page shown %.1f MB (RssAnon; %.1f MB after the first search), peak resident %.1f MB (VmHWM)\n' \
    "$(LC_ALL=C awk -v k="$private" 'BEGIN {print k / 1024}')" "$(LC_ALL=C awk -v k="$first_private" 'BEGIN {print k / 1024}')" \
    "$(LC_ALL=C awk -v k="$peak" 'BEGIN {print k / 1024}')"
  echo "lynx -dump -width=140, its start included: $(summary "${lynx_times[@]}")"
  echo "  lynx's start (an empty page): $(summary "${lynx_start[@]}"); less it: median $(median "${lynx_net[@]}")"
  echo "  ratio velkapp / lynx: $(ratio_of "${app_times[*]}" "${lynx_times[*]}") with its start; $(ratio_of "${app_times[*]}" "${lynx_net[*]}") without"
  echo "w3m -dump -cols 140, its start included: $(summary "${w3m_times[@]}")"
  echo "  w3m's start (an empty page): $(summary "${w3m_start[@]}"); less it: median $(median "${w3m_net[@]}")"
  echo "  ratio velkapp / w3m: $(ratio_of "${app_times[*]}" "${w3m_times[*]}") with its start; $(ratio_of "${app_times[*]}" "${w3m_net[*]}") without"
}

echo "load average at the start: $(load_average)"
for ics in "${sizes[@]}"; do measure "$ics"; done
echo "load average at the end: $(load_average)"
