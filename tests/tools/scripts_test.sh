#!/usr/bin/env bash
# The scripts end with the status of the step that failed and show its
# messages. Runs copies of the real scripts in a scratch tree whose build
# folders are already configured, with fakes first on PATH: a `ninja` that
# fails like a broken compile (or succeeds), a `wine` that cannot start and a
# `wineserver` that fails (or, with FAKE_WINESERVER=2, finds one running).
# (A `wine` that leaves a process behind, with FAKE_WINE=linger.)
#   tests/tools/scripts_test.sh        (CTest: host.scripts_test)
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
t=$(mktemp -d /tmp/velk-scripts-test.XXXXXX)
trap 'rm -rf "$t"' EXIT

mkdir -p "$t/tree/tools" "$t/tree/build/host" "$t/tree/build/win" "$t/bin"
cp "$src"/tools/{env.sh,build.sh,test.sh,package-app.sh,wine-prefix.sh,wine-run.sh} "$t/tree/tools/"
# The setup is done; the build folders are configured (no CMake run).
printf '#!/bin/sh\nexit 0\n' >"$t/tree/tools/setup.sh"
chmod +x "$t/tree/tools/setup.sh"
touch "$t/tree/build/host/build.ninja" "$t/tree/build/win/build.ninja"

# FAKE_NINJA=fail: a compile error as ninja reports it; otherwise a good build.
cat >"$t/bin/ninja" <<'FAKE'
#!/bin/sh
echo "[1/2] Building CXX object app/CMakeFiles/velkapp_lib.dir/os/aba_os.cpp.o"
if [ "${FAKE_NINJA:-}" = fail ]; then
  echo "FAILED: app/CMakeFiles/velkapp_lib.dir/os/aba_os.cpp.o"
  echo "aba_os.cpp:60:1: error: 'this' does not name a type"
  echo "ninja: build stopped: subcommand failed."
  exit 1
fi
echo "[2/2] Linking CXX executable app/velkapp.exe"
exit 0
FAKE
# FAKE_WINE=linger: a program that reads a line, writes to both outputs and
# leaves a process behind holding them (as Wine's server or a system service
# started by the program does), then ends with status 5.
# With FAKE_STATE set, a Wine that works: programs end at once, but for the
# desktop (explorer), which stays until the fake server is stopped.
cat >"$t/bin/wine" <<'FAKE'
#!/usr/bin/env bash
if [ -n "${FAKE_STATE:-}" ]; then
  [ "$1" = explorer.exe ] || exit 0
  echo $$ >>"$FAKE_STATE/explorers"
  exec -a 'C:\windows\system32\explorer.exe /desktop' sleep 60
fi
if [ "${FAKE_WINE:-}" = linger ]; then
  read -r line
  echo "got: $line"
  echo "to error" >&2
  sleep 10 &
  exit 5
fi
echo "wine: could not load kernel32.dll, status c0000135" >&2
exit 3
FAKE
# With FAKE_STATE set, a server that starts (-p; status 2 when one runs) and
# stops (-k), each noted in FAKE_STATE/log.
cat >"$t/bin/wineserver" <<'FAKE'
#!/bin/sh
if [ -n "${FAKE_STATE:-}" ]; then
  case $1 in
    -p) [ -e "$FAKE_STATE/up" ] && exit 2; touch "$FAKE_STATE/up"; echo started >>"$FAKE_STATE/log" ;;
    -k) rm -f "$FAKE_STATE/up"; echo stopped >>"$FAKE_STATE/log" ;;
  esac
  exit 0
fi
[ "${FAKE_WINESERVER:-}" = 2 ] && exit 2
echo "wineserver: could not load kernel32.dll, status c0000135" >&2
exit 3
FAKE
chmod +x "$t/bin/"*
export PATH="$t/bin:$PATH"

failures=0
# expect NAME STATUS MUST_SHOW MUST_NOT_SHOW CMD...: STATUS is a number or
# "non-zero"; the SHOW arguments are extended regular expressions separated
# by ";;", each matched on its own ("" = none).
expect() {
  local name=$1 want=$2 show=$3 hide=$4 out rc=0
  shift 4
  out=$("$@" 2>&1 </dev/null) || rc=$?
  local bad=""
  if [[ $want == non-zero ]]; then ((rc != 0)) || bad="exit status 0, expected a failure"
  else ((rc == want)) || bad="exit status $rc, expected $want"; fi
  local re
  while IFS= read -r re; do
    [[ -z $re ]] || grep -Eq -- "$re" <<<"$out" || bad+="${bad:+; }output lacks /$re/"
  done <<<"${show//;;/$'\n'}"
  [[ -z $hide ]] || ! grep -Eq -- "$hide" <<<"$out" || bad+="${bad:+; }output shows /$hide/"
  if [[ -n $bad ]]; then
    failures=$((failures + 1))
    printf 'FAIL %s: %s\n--- output:\n%s\n---\n' "$name" "$bad" "$out"
  else
    printf 'ok   %s\n' "$name"
  fi
}

tree=$t/tree/tools
export FAKE_NINJA=fail
expect "build.sh: a failed compile fails with ninja's status and message" 1 \
  "FAILED: app/.*aba_os.cpp.o" "" "$tree/build.sh" host
expect "test.sh: a failed build fails before any test runs" non-zero \
  "FAILED:;;error: 'this' does not name a type;;build.sh host failed \\(status 1\\)" "Summary|[0-9]+ tests? (passed|failed)" "$tree/test.sh"
expect "package-app.sh: shows ninja's output of a failed table build" non-zero \
  "FAILED:" "" "$tree/package-app.sh" "$t/folder"
export FAKE_NINJA=ok
expect "build.sh: a good build succeeds" 0 "" "" "$tree/build.sh" host
expect "build.sh: an unknown configuration is refused" 2 "usage" "" "$tree/build.sh" linux

expect "wine-prefix.sh: shows the failed Wine step and leaves no stamp" 3 \
  "failed \\(status 3\\): wine wineboot;;could not load kernel32;;prefix $t/prefix failed" "" "$tree/wine-prefix.sh" "$t/prefix" headless
[[ ! -e $t/prefix/.velk-ready-3 ]] || { failures=$((failures + 1)); echo "FAIL the failed prefix got its stamp"; }

# The Wine server start: a folder that is not a prefix is refused before Wine
# runs; a server that cannot start, or a prefix that cannot start a program in
# a running server, fails with Wine's status and message; test.sh stops there.
mkdir -p "$t/not-a-prefix" "$t/broken-prefix"
touch "$t/broken-prefix/system.reg"
expect "wine-run.sh: a folder that is not a prefix is refused before Wine runs" 1 \
  "$t/not-a-prefix is not a Wine prefix;;VELK_WINEPREFIX" "kernel32" \
  env VELK_WINEPREFIX="$t/not-a-prefix" "$tree/wine-run.sh" --server-start
expect "wine-run.sh: a server that cannot start fails with its status and message" 3 \
  "failed \\(status 3\\): wineserver -p;;wineserver: could not load kernel32;;did not start" "" \
  env VELK_WINEPREFIX="$t/broken-prefix" "$tree/wine-run.sh" --server-start
expect "wine-run.sh: with a server already running, a failing first program fails" 3 \
  "failed \\(status 3\\): wine cmd /c exit 0;;wine: could not load kernel32;;did not start" "wineserver -p" \
  env FAKE_WINESERVER=2 VELK_WINEPREFIX="$t/broken-prefix" "$tree/wine-run.sh" --server-start
expect "test.sh: a prefix that cannot start ends the run before any test" 3 \
  "did not start;;wine-run.sh --server-start failed \\(status 3\\): no test was run" "Summary|[0-9]+ tests? (passed|failed)|No tests" \
  env VELK_WINEPREFIX="$t/broken-prefix" "$tree/test.sh"

# A program run through wine-run.sh ends the run when it ends, with its status,
# its input and both its outputs, though a process it left holds them.
started=$(date +%s)
expect "wine-run.sh: a process the program leaves behind does not hold the caller" 5 \
  "^got: the input$;;^to error$" "" \
  bash -c 'echo "the input" | env FAKE_WINE=linger VELK_WINEPREFIX="$1" "$2" prog.exe' _ "$t/prefix" "$tree/wine-run.sh"
(($(date +%s) - started < 8)) || { failures=$((failures + 1)); echo "FAIL wine-run.sh waited for the process the program left"; }

# A font list that goes on after the font sought: its lister is still writing
# when the search has found it (a `grep -q` on a pipe would end it early, a
# failure under pipefail).
cat >"$t/bin/fake-convert" <<'FAKE'
#!/bin/sh
if [ "$1" = -list ]; then
  echo "  Font: Liberation-Sans-Bold"
  sleep 0.3
  i=0
  while [ $i -lt 2000 ]; do echo "  Font: Other-$i"; i=$((i + 1)); done
  exit 0
fi
for a; do last=$a; done
echo GIF89a >"${last#gif:}"
FAKE
chmod +x "$t/bin/fake-convert"
expect "make_banner.sh: finds its font in a list that goes on after it" 0 "" "missing|could not" \
  env CONVERT="$t/bin/fake-convert" "$src/tools/help/make_banner.sh" "$t/banner.gif"
[[ -s $t/banner.gif ]] || { failures=$((failures + 1)); echo "FAIL make_banner.sh wrote no banner"; }

expect "env.sh: without VELK_CACHE and HOME, sourcing fails and says what to set" non-zero \
  "set VELK_CACHE" "reached" env -u HOME -u VELK_CACHE bash -c 'source "$1" || exit; echo reached' _ "$tree/env.sh"
expect "build.sh: without VELK_CACHE and HOME, stops before building" non-zero \
  "VELK_CACHE" "Building|Linking" env -u HOME -u VELK_CACHE "$tree/build.sh" host
expect "env.sh: VELK_CACHE wins over HOME; VELK_WINEPREFIX picks the tests' prefix" 0 \
  "^/c/wine /c/wine-x /p$" "" env -u VELK_DISPLAY_WINEPREFIX HOME=/h VELK_CACHE=/c VELK_WINEPREFIX=/p bash -c \
  'source "$1" && echo "$velk_prefix_headless $velk_prefix_display $velk_prefix_tests"' _ "$tree/env.sh"

# The skips: each one the list gives no reason for counts as a failure; a
# listed skip needs its reason.
mkdir -p "$t/skips"
cat >"$t/skips/programa.json" <<'JSON'
{"testsuites": [{"name": "S", "testsuite": [{"name": "Roda", "result": "COMPLETED"},
  {"name": "Pula", "result": "SKIPPED"}, {"name": "Desligado", "result": "SUPPRESSED"}]}]}
JSON
printf 'The following tests did not run:\n\t 12 - win.fora (Skipped)\n' >"$t/skips/ctest.txt"
printf '# why each may skip\nS.Pula   only where X\n' >"$t/skips/lista"
expect "skips.py: a skip the list gives no reason for fails, one a skip" 2 \
  "allowed skip: S.Pula, skipped \\(programa\\): only where X;;FAILED: S.Desligado disabled;;FAILED: win.fora skipped \\(ctest\\)" \
  "S.Roda" python3 "$src/tools/skips.py" "$t/skips" "$t/skips/ctest.txt" "$t/skips/lista"
printf 'S.Pula\n' >"$t/skips/sem-razao"
expect "skips.py: a listed skip without its reason is refused" 100 "S.Pula is listed without its reason" "" \
  python3 "$src/tools/skips.py" "$t/skips" "$t/skips/ctest.txt" "$t/skips/sem-razao"

# Two test runs on one prefix: each stops the server only when it started it
# and no other run still uses it; a server someone else started stays.
# A run is a process calling --server-start, then --server-stop once told;
# each step is marked by a file, waited for.
mkdir -p "$t/shared/prefix" "$t/shared/state"
touch "$t/shared/prefix/system.reg"
wait_file() {  # wait_file PATH: 20 s at most
  local i
  for ((i = 0; i < 400; i++)); do [[ -e $1 ]] && return; sleep 0.05; done
  echo "FAIL $1 did not come within 20 s"; return 1
}
run_server() {  # run_server NAME: a run in the background, once it has started
  rm -f "$t/shared/$1".*
  FAKE_STATE=$t/shared/state VELK_WINEPREFIX=$t/shared/prefix bash -c '
    "$1" --server-start || exit; touch "$2.started"
    for ((i = 0; i < 400; i++)); do [[ -e $2.go ]] && break; sleep 0.05; done
    "$1" --server-stop; touch "$2.stopped"' _ "$tree/wine-run.sh" "$t/shared/$1" &
  wait_file "$t/shared/$1.started"
}
stop_run() { touch "$t/shared/$1.go"; wait_file "$t/shared/$1.stopped"; }
server_log() { tr '\n' ' ' <"$t/shared/state/log"; }
two_runs() {  # two_runs FIRST_TO_STOP SECOND_TO_STOP
  : >"$t/shared/state/log"
  run_server a && run_server b || return 1
  stop_run "$1" || return 1
  [[ -e $t/shared/state/up ]] || { echo "FAIL run $1 stopped the server while run $2 used it: $(server_log)"; return 1; }
  stop_run "$2" || return 1
  [[ $(server_log) == "started stopped " ]] || { echo "FAIL two runs, $1 then $2 ending: $(server_log)"; return 1; }
  echo "ok   wine-run.sh: two runs on one prefix, $1 then $2 ending: the server stops with the last"
}
two_runs b a || failures=$((failures + 1))
two_runs a b || failures=$((failures + 1))
: >"$t/shared/state/log"
touch "$t/shared/state/up"  # someone else's server
if run_server a && stop_run a && [[ -e $t/shared/state/up && -z $(server_log) ]]; then
  echo "ok   wine-run.sh: a server the run found running is left running"
else
  failures=$((failures + 1)); echo "FAIL wine-run.sh stopped a server it did not start: $(server_log)"
fi
while read -r pid; do kill "$pid" 2>/dev/null; done <"$t/shared/state/explorers"

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
