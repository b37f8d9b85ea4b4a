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
cat >"$t/bin/wine" <<'FAKE'
#!/bin/sh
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
cat >"$t/bin/wineserver" <<'FAKE'
#!/bin/sh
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

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
