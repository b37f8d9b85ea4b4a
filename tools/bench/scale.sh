#!/usr/bin/env bash
# Measures how the workbench's costs grow with the shop's data: for the
# shipped tables and the synthetic sets of 50,000 and 500,000 transistors (the
# other tables from the shipped set), in one run, each a median of RUNS:
#   cold start      the set's table files dropped from the page cache (posix_fadvise DONTNEED on each
#                   file; nothing else is dropped), then launch (the script starts Wine) -> end of
#                   start-up (trace "inicio InicializaSistema
#                   fim", seen by polling the trace every 10 ms), so Wine's loading of the program counts;
#                   beside it the CPU time over the same span of velkapp's process and of the Wine server
#                   (utime + stime from /proc, in 10 ms ticks; the server is the private prefix's own, see
#                   comum.sh, so it serves no other program), far steadier than wall time on a busy
#                   machine; and, for reference, the trace's own figure (process code start -> end).
#                   One launch per run, the launches of the three sets interleaved (shipped, 50k, 500k,
#                   shipped, ...) so that a busy machine weighs on each alike; and how much of the
#                   table files the start brought into the page cache (fincore)
#   table open      Transistores.db opened at start-up (trace "abre"/"abre-fim")
#   keystroke       one change of the transistor quick search on the "Transistores" tab, between parts a
#                   third and two thirds down the table (so every keystroke moves the grids a page or
#                   more on every set), to the list on
#                   the screen: from the start of the quick search's handler to the end of the last
#                   repaint of a grid that followed it (the grids trace "grade-pintada NAME MICROSECONDS"
#                   after each WM_PAINT; the handler's end line carries its start and length on the same
#                   clock), or to the handler's end when no grid was painted after it (a scroll inside the
#                   handler paints at once). After each keystroke the probe's "update" paints whatever is
#                   still due, so every repaint is in the trace before it is read; by then the program has
#                   been idle for the probe's whole start, so it has painted by itself. The handler alone
#                   is shown beside it
#   selective       equivalence search, every criterion at 0 %, a part with 2 equivalents: click -> filled grid
#   broad           only "Pesquisar Pd até" at 500 %, the part whose result is nearest a third of the table
#   memory          velkapp's peak resident memory (VmHWM) before and after the broad searches; its
#                   private memory (RssAnon: anonymous pages, neither code nor mapped files) sampled
#                   from the end of start-up through the keystrokes and the searches; and the same
#                   private memory of a minimal Win32 program (velk-bench-minimal: one window and its
#                   message loop) under the same Wine, measured in the same run: velkapp's own memory
#                   is its private memory less that baseline (Wine's own heaps and tables); and the
#                   same less a minimal program that also sets up the system parts velkapp's window
#                   uses (common controls, rich edit, a font; velk-bench-minimal --parts)
# The programs run as shipped: stripped copies (a build with debug information
# has Wine read its 40-odd MB of debugging sections into private memory at
# every start).
# and then the ratios asked for: cold start and keystroke against the shipped
# tables, the layer against SQLite called directly (velk-bench-equiv, native
# and under Wine), and memory against the bytes of the broad result's text.
# The reference parts are chosen by velk-bench-equiv --references.
# A probe call that fails is tried once more; when a set of tables fails all
# the same, its step and status are named, its velkapp is ended, the other
# sets go on, and the script ends with that status. Not a test.
#   tools/bench/scale.sh [RUNS]     (needs tools/build.sh host and win; builds build/bench itself)
runs=${1:-5}
source "$(dirname "$0")/comum.sh"
shopt -s inherit_errexit

# The native measurements run without sanitizers: a build of their own.
source "$(dirname "$0")/native.sh"
bench_build velk-tablegen velk-bench-equiv
tablegen=$bench/tools/tablegen/velk-tablegen
equiv=$bench/tools/bench/velk-bench-equiv
equiv_win=$win/tools/bench/velk-bench-equiv.exe
minimal=$win/tools/bench/velk-bench-minimal.exe
for f in "$equiv_win" "$minimal"; do [[ -e $f ]] || { echo "missing $f: build win first" >&2; exit 1; }; done

# Stripped copies of the programs measured, as they ship.
mkdir -p "$work/bin"
i686-w64-mingw32-strip -o "$work/bin/velkapp.exe" "$app"
i686-w64-mingw32-strip -o "$work/bin/velk-bench-minimal.exe" "$minimal"
app=$work/bin/velkapp.exe
minimal=$work/bin/velk-bench-minimal.exe

# probe_ COMMAND...: one probe call, tried once more when it fails (on a busy
# machine an answer can miss the probe's wait); the second failure's status is
# returned.
probe_() {
  local rc=0
  "$wine" "$probe" velkapp.exe "$@" >/dev/null || rc=$?
  ((rc == 0)) && return 0
  echo "velkprobe $* failed (status $rc); trying it once more" >&2
  "$wine" "$probe" velkapp.exe "$@" >/dev/null
}
median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
# trace_ms LINE: the milliseconds a trace line starts with.
ms_of() { cut -d' ' -f1; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
# velkapp's process, known by its trace file.
app_pid() { pid_of velkapp.exe "VELK_TRACE=$1"; }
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

# minimal_private [--parts]: the peak private memory (KB) of
# velk-bench-minimal, which ends by itself after 3 s.
minimal_private() {
  local mark=$work/minimal.$RANDOM pid="" waited
  (VELK_BENCH_MARK=$mark "$wine" "$minimal" "$@" 3000 >/dev/null 2>&1 &)
  for waited in $(seq 200); do
    pid=$(pid_of velk-bench-minimal.exe "VELK_BENCH_MARK=$mark") && break
    sleep 0.05
  done
  [[ -n $pid ]] || { echo "velk-bench-minimal did not start" >&2; exit 1; }
  echo 0 >"$work/minimal"
  sample_private "$pid" "$work/minimal"
  cat "$work/minimal"
}

# The private prefix's Wine server.
server=$(pid_of wineserver "WINEPREFIX=$prefix") || { echo "the Wine server of $prefix not found" >&2; exit 1; }

# start FOLDER TRACE: launches velkapp in FOLDER and waits for the end of its
# start-up; sets launch_ms (launch -> end of start-up), app_cpu and server_cpu
# (ms of CPU over the same span).
start() {
  rm -f "$2"
  rm -rf "$1/dados/temp"
  local t0 t1 server0 waited=0 pid
  server0=$(cpu_ms "$server")
  t0=$(date +%s%N)
  (cd "$1" && VELK_PROBE=1 VELK_TRACE="$2" "$wine" "$app" >/dev/null 2>&1 &)
  until grep -aq " inicio InicializaSistema fim" "$2" 2>/dev/null; do
    sleep 0.01
    waited=$((waited + 1))
    ((waited < 30000)) || { echo "velkapp did not finish its start-up" >&2; exit 1; }
  done
  t1=$(date +%s%N)
  server_cpu=$(($(cpu_ms "$server") - server0))
  pid=$(app_pid "$2") || { echo "velkapp's process not found" >&2; exit 1; }
  app_cpu=$(cpu_ms "$pid")
  launch_ms=$(((t1 - t0) / 1000000))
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

# keystrokes TRACE FROM: for each quick-search keystroke in the trace after
# line FROM, "MS-TO-THE-REPAINT MS-OF-THE-HANDLER PAINTED-AFTER(0/1)".
keystrokes() {
  tail -n "+$(($2 + 1))" "$1" | awk '
    function done() {
      if (open) printf "%.3f %.3f %d\n", (end - start) / 1000, length_ / 1000, painted
      open = 0
    }
    $2 == "busca-rapida" { done(); next }
    $2 == "busca-rapida-fim" && $3 == "TBBuscaRapida" { done(); length_ = $4; start = $5; end = $5 + $4; open = 1; painted = 0; next }
    $2 == "grade-pintada" && open { if ($4 > end) end = $4; painted = 1 }
    END { done() }'
}

declare -A result failed
# Each set's figures go through files: its steps run in subshells (in_set).
add() { echo "$3" >>"$work/$1.$2"; }
figures() { cat "$work/$1.$2"; }

# drop_tables FOLDER: evicts the set's table files from the page cache
# (posix_fadvise(POSIX_FADV_DONTNEED) on each, through dd's nocache flag), so
# that a start reads them from the disk; nothing else on the machine is
# dropped. Fails when a file stays resident (pages that another process
# holds mapped, or that are dirty, are not evicted).
drop_tables() {
  local f
  for f in "$1"/dados/*.db; do
    # Pages not yet written to the disk (a file just copied) stay: written first.
    sync "$f"
    dd if="$f" iflag=nocache count=0 status=none
    (($(cached_kb "$f") == 0)) || { echo "$f stays in the page cache" >&2; exit 1; }
  done
}
# cached_kb FILE: how much of the file is in the page cache (KB).
cached_kb() { echo $(($(fincore --bytes --noheadings --output RES "$1") / 1024)); }

# cold_start NAME FOLDER: one launch to the end of start-up and back, the
# table files dropped from the page cache before it; beside the time, how
# much of the table files the start brought into the page cache, all of them
# and the most of one.
cold_start() {
  local trace=$2/trace.txt
  drop_tables "$2"
  start "$2" "$trace"
  local f kb total=0 most=0
  for f in "$2"/dados/*.db; do
    kb=$(cached_kb "$f")
    total=$((total + kb))
    ((kb > most)) && most=$kb
  done
  add "$1" cached "$total"
  add "$1" cached_most "$most"
  add "$1" launch "$launch_ms"
  add "$1" cpu "$((app_cpu + server_cpu))"
  add "$1" app_cpu "$app_cpu"
  add "$1" server_cpu "$server_cpu"
  add "$1" own "$(grep -a " inicio InicializaSistema fim" "$trace" | ms_of)"
  add "$1" open "$(($(grep -a " abre-fim Transistores.db" "$trace" | ms_of) - $(grep -a " abre Transistores.db" "$trace" | ms_of)))"
  stop "$trace"
}

# in_set NAME FOLDER COMMAND...: runs one step of a set of tables in a
# subshell (in the background, so that errexit holds inside it). When it fails
# the set is named with the step and its status, its velkapp (if one is left)
# is ended, and the set is left out of what follows.
status=0
in_set() {
  local name=$1 folder=$2 rc=0 pid
  shift 2
  [[ -z ${failed[$name]:-} ]] || return 0
  ("$@") &
  wait $! || rc=$?
  ((rc != 0)) || return 0
  echo "the $name tables: \"$*\" failed (status $rc); their figures are left out" >&2
  failed[$name]=$rc
  status=$rc
  if pid=$(app_pid "$folder/trace.txt"); then
    kill "$pid"
    while [[ -e /proc/$pid ]]; do sleep 0.05; done
  fi
}

# measure NAME FOLDER: every other figure of one set of tables, in one launch.
measure() {
  local name=$1 folder=$2 trace=$2/trace.txt
  local refs sel sel_rows broad broad_rows text_bytes key1 key2
  refs=$("$equiv" --dir "$folder/dados" --references)
  read -r _ sel sel_rows <<<"$(grep '^selective ' <<<"$refs")"
  read -r _ broad broad_rows text_bytes <<<"$(grep '^broad ' <<<"$refs")"
  read -r _ key1 key2 <<<"$(grep '^keystrokes ' <<<"$refs")"
  start "$folder" "$trace"
  # The quick search is typed where a user types it, with its lists on the screen.
  probe_ select PageControl1 Transistores
  probe_ update Formulario
  # Its private memory is sampled from here on. Keystrokes: the quick search
  # jumps between the parts a third and two thirds down the table and their
  # prefixes, so that on every set each keystroke takes the grids to another
  # page (a keystroke that scrolls them costs Wine a repaint of their scroll
  # bars, one that stays on the page does not, whatever the table's size).
  local pid private_start private_before private_after
  pid=$(app_pid "$trace") || { echo "velkapp's process not found" >&2; exit 1; }
  echo 0 >"$work/private"
  sample_private "$pid" "$work/private" &
  local sampler=$!
  sleep 0.2
  private_start=$(cat "$work/private")
  local texts=() i
  # A text equal to the one before would change nothing, and trace nothing.
  for i in $(seq "$runs"); do
    for t in "${key1:0:$((${#key1} - i % 3))}" "${key2:0:$((${#key2} - i % 3))}"; do
      [[ ${#texts[@]} -gt 0 && ${texts[-1]} == "$t" ]] || texts+=("$t")
    done
  done
  local from; from=$(grep -c '' "$trace")
  for t in "${texts[@]}"; do
    probe_ settext TBBuscaRapida "$t"
    probe_ update Formulario
  done
  local strokes keys handler painted
  strokes=$(keystrokes "$trace" "$from")
  [[ $(grep -c '' <<<"$strokes") == "${#texts[@]}" ]] ||
    { echo "the trace holds $(grep -c '' <<<"$strokes") quick searches, not ${#texts[@]}" >&2; exit 1; }
  keys=$(cut -d' ' -f1 <<<"$strokes")
  handler=$(cut -d' ' -f2 <<<"$strokes")
  painted=$(awk '{n += $3} END {print n}' <<<"$strokes")
  probe_ settext TBBuscaRapida "$sel"
  local selective; selective=$(search "$trace" "$sel_rows")
  probe_ settext TBBuscaRapida "$broad"
  for box in CBPesquisarTBIc CBPesquisarTBIcm TBMesmaPolaridade TBMesmoTipoDeUso CBPesquisarTBVce; do probe_ click "$box"; done
  probe_ select PesquisarTBPd 500
  local before after
  before=$(peak_kb "$pid")
  sleep 0.1
  private_before=$(cat "$work/private")
  local broad_ms; broad_ms=$(search "$trace" "$broad_rows")
  after=$(peak_kb "$pid")
  private_after=$(cat "$work/private")
  stop "$trace"
  wait "$sampler" || true
  local minimal_kb parts_kb
  minimal_kb=$(minimal_private)
  parts_kb=$(minimal_private --parts)

  # The figures, one "KEY VALUE" a line, for the ratios at the end.
  local launch cpu
  launch=$(figures "$name" launch | median)
  cpu=$(figures "$name" cpu | median)
  {
    echo "launch $launch"
    echo "launch_runs $(figures "$name" launch | tr '\n' ' ')"
    echo "cpu $cpu"
    echo "key $(median <<<"$keys")"
    echo "key_max $(sort -n <<<"$keys" | tail -1)"
    echo "before $before"
    echo "after $after"
    echo "text $text_bytes"
    echo "private_before $private_before"
    echo "private_after $private_after"
    echo "minimal $minimal_kb"
    echo "parts $parts_kb"
  } >"$work/$name.result"
  printf '%-8s cold start %6s ms from launch, CPU %5s ms (velkapp %s + Wine server %s) | Transistores.db open %5s ms | keystroke to the repaint %8s ms (the handler alone %s ms) | selective (%d rows) %5s ms | broad (%d rows) %6s ms | peak resident memory %d MB before the broad search, %d MB after; the result'"'"'s text %.1f MB\n' \
    "$name" "$launch" "$cpu" "$(figures "$name" app_cpu | median)" "$(figures "$name" server_cpu | median)" \
    "$(figures "$name" open | median)" "$(median <<<"$keys")" "$(median <<<"$handler")" "$sel_rows" "$(median <<<"$selective")" \
    "$broad_rows" "$(median <<<"$broad_ms")" $((before / 1024)) $((after / 1024)) "$(awk -v b="$text_bytes" 'BEGIN {print b / 1048576}')"
  # The tables' key orders are read while the program is idle from the end
  # of start-up on; a keystroke past a table's first rows before that ends
  # reads the rest at once.
  local ahead started_ms first_key_ms
  ahead=$(awk '$2 == "ordens" && $3 == "adiantadas" {print $1; exit}' "$trace")
  started_ms=$(grep -a " inicio InicializaSistema fim" "$trace" | ms_of)
  first_key_ms=$(awk -v from="$from" 'NR > from && $2 == "busca-rapida" {print $1; exit}' "$trace")
  local ahead_text="(not done while measured)"
  [[ -z $ahead ]] || ahead_text=$((ahead - started_ms))
  printf '%-8s   slowest keystroke %s ms; the key orders read ahead %s ms after the end of start-up, the first keystroke %s ms after it\n' "" \
    "$(sort -n <<<"$keys" | tail -1)" "$ahead_text" "$((first_key_ms - started_ms))"
  # In the order typed: the first keystroke to each place may read the
  # rows' pages from the disk (the tables were dropped from the page cache
  # before the cold starts).
  printf '%-8s   keystrokes in the order typed: %s\n' "" "$(tr '\n' ' ' <<<"$keys")"
  printf '%-8s   page cache brought in by the cold start (table files dropped before each launch): %s MB in all, %s MB the most of one table file (medians)\n' "" \
    "$(mb "$(figures "$name" cached | median)")" "$(mb "$(figures "$name" cached_most | median)")"
  printf '%-8s   private memory (RssAnon, sampled every 20 ms): velkapp %.1f MB at the end of start-up, peak %.1f MB before the broad search, peak %.1f MB through it; a minimal Win32 program %.1f MB, one with the system parts %.1f MB; velkapp'"'"'s own peak: less the minimal program %.1f MB, less the one with the parts %.1f MB\n' "" \
    "$(mb "$private_start")" "$(mb "$private_before")" "$(mb "$private_after")" "$(mb "$minimal_kb")" "$(mb "$parts_kb")" \
    "$(mb $((private_after - minimal_kb)))" "$(mb $((private_after - parts_kb)))"
  sorted() { sort -n | tr '\n' ' '; }
  printf '%-8s   sorted runs: cold start from launch %s| CPU %s| from the program'"'"'s own start (trace) %s| open %s| keystrokes %s(%d of %d with a grid repainted after the handler) | selective %s| broad %s\n' "" \
    "$(figures "$name" launch | sorted)" "$(figures "$name" cpu | sorted)" "$(figures "$name" own | sorted)" \
    "$(figures "$name" open | sorted)" "$(sorted <<<"$keys")" "$painted" "${#texts[@]}" "$(sorted <<<"$selective")" \
    "$(sorted <<<"$broad_ms")"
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
sets=(shipped:shipped 50k:50000 500k:500000)
for r in $(seq "$runs"); do
  for s in "${sets[@]}"; do in_set "${s%%:*}" "$work/${s#*:}" cold_start "${s%%:*}" "$work/${s#*:}"; done
done
for s in "${sets[@]}"; do
  in_set "${s%%:*}" "$work/${s#*:}" measure "${s%%:*}" "$work/${s#*:}"
  [[ -n ${failed[${s%%:*}]:-} ]] && continue
  while read -r key value; do result[${s%%:*}.$key]=$value; done <"$work/${s%%:*}.result"
done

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
if [[ -n ${failed[500k]:-} || -n ${failed[shipped]:-} ]]; then
  echo "  left out: they need the shipped and 500k tables, and one of them failed"
  exit "$status"
fi
echo "  (each cold start begins with the set's table files dropped from the page cache: posix_fadvise DONTNEED on each file)"
# round_spread "A..." "B...": the lowest and highest of the rounds' own A / B
# (the launches of one round were interleaved).
round_spread() {
  awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= n; i++) if (y[i] > 0) {r = x[i] / y[i]; if (lo == "" || r < lo) lo = r; if (hi == "" || r > hi) hi = r}
    printf "%.2f-%.2f", lo, hi}'
}
echo "  cold start from launch, 500k / shipped: $(ratio "${result[500k.launch]}" "${result[shipped.launch]}") (at most 1.3; medians; the rounds' own ratios $(round_spread "${result[500k.launch_runs]}" "${result[shipped.launch_runs]}")); its CPU time: $(ratio "${result[500k.cpu]}" "${result[shipped.cpu]}")"
echo "  keystroke to the repaint, 500k / shipped: $(ratio "${result[500k.key]}" "${result[shipped.key]}") (at most 1.3); the slowest keystroke of each: $(ratio "${result[500k.key_max]}" "${result[shipped.key_max]}")"
echo "  memory after the broad search at 500k / the bytes of the result's text, $(mb $((result[500k.text] / 1024))) MB:"
echo "    velkapp's own peak private memory (its RssAnon less a minimal Win32 program's, $(mb "${result[500k.private_after]}") - $(mb "${result[500k.minimal]}") MB): $(ratio $(((result[500k.private_after] - result[500k.minimal]) * 1024)) "${result[500k.text]}") (at most 2)"
echo "    the same less a minimal program with the system parts velkapp uses ($(mb "${result[500k.private_after]}") - $(mb "${result[500k.parts]}") MB):   $(ratio $(((result[500k.private_after] - result[500k.parts]) * 1024)) "${result[500k.text]}")"
echo "    what the data adds: velkapp's peak at 500k less its peak with the shipped tables ($(mb "${result[500k.private_after]}") - $(mb "${result[shipped.private_after]}") MB): $(ratio $(((result[500k.private_after] - result[shipped.private_after]) * 1024)) "${result[500k.text]}")"
echo "    whole-process peak private (RssAnon, Wine's own heaps included):                  $(ratio $((result[500k.private_after] * 1024)) "${result[500k.text]}")"
echo "    whole-process peak resident (VmHWM, with Wine, code and mapped table files):     $(ratio $((result[500k.after] * 1024)) "${result[500k.text]}")"
echo "    growth of the private peak during the broad search:                              $(ratio $(((result[500k.private_after] - result[500k.private_before]) * 1024)) "${result[500k.text]}")"
exit "$status"
