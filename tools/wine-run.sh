#!/usr/bin/env bash
# Runs a Windows program of the project under Wine in the tests' prefix
# (VELK_WINEPREFIX, else the cache's headless one); CMake's cross-compiling
# emulator for the win configuration.
#   wine-run.sh --server-start   keep one wineserver up for a whole test run;
#                                a prefix that cannot start it fails here,
#                                with Wine's message and status, once
#   wine-run.sh --server-stop    stops the server only when a --server-start
#                                started it and no other run started since
#                                is still going: two test runs may share one
#                                prefix (and a server someone else started
#                                is left alone)
source "$(dirname "$0")/env.sh" || exit
velk_wine "$velk_prefix_tests"

# Starts the server and one program in the prefix. A folder that is not a
# prefix is refused before Wine sees it: Wine would make a fresh prefix there,
# without the regional settings and fonts the tests expect.
server_start() {
  local fail="the Wine server for the tests' prefix $WINEPREFIX did not start; run tools/setup.sh, or point VELK_WINEPREFIX at a prefix it made"
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    echo "wine-run.sh: $WINEPREFIX is not a Wine prefix (no system.reg)" >&2
    echo "wine-run.sh: $fail" >&2
    return 1
  fi
  local log rc=0
  log=$(mktemp) || return
  exec 9>>"$WINEPREFIX/$lock_name" && flock 9 || { rm -f "$log"; return 1; }
  # (the server must not inherit the lock: it would hold it for good)
  wineserver -p >"$log" 2>&1 </dev/null 9>&- || rc=$?
  if ((rc == 0)); then
    # Ours: the runs that use it are counted from here.
    : >"$WINEPREFIX/$ours_name"
    echo "$PPID" >"$WINEPREFIX/$runs_name"
  elif ((rc == 2)); then
    rc=0  # a server already runs for this prefix (another test run's)
    [[ ! -e $WINEPREFIX/$ours_name ]] || echo "$PPID" >>"$WINEPREFIX/$runs_name"
  fi
  exec 9>&-
  if ((rc != 0)); then
    printf 'failed (status %d): wineserver -p\n%s\n' "$rc" "$(cat "$log")" >&2
  else
    quiet "$log" wine cmd /c exit 0 </dev/null || rc=$?
  fi
  ((rc != 0)) || desktop_start || rc=$?
  rm -f "$log"
  ((rc == 0)) || echo "wine-run.sh: $fail" >&2
  return "$rc"
}

# Starts the desktop's own program (explorer) once, with no output, so that
# it lives for the whole run rather than coming and going with the tests that
# make windows. start.exe waits on it and, using the desktop itself, keeps it
# open until --server-stop.
desktop_start() {
  (wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &)
  local pid tries
  for ((tries = 0; tries < 200; tries++)); do
    for pid in $(pgrep -f '^C:.windows.system32.explorer\.exe /desktop'); do
      grep -qxzF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && return 0
    done
    sleep 0.05
  done
  echo "wine-run.sh: the desktop of $WINEPREFIX did not start within 10 s" >&2
  return 1
}

# Ends the server when a start of ours made it and this was the last run
# still using it. A run is the process that called --server-start (test.sh);
# runs that ended without --server-stop no longer count.
server_stop() {
  exec 9>>"$WINEPREFIX/$lock_name" && flock 9 || return
  [[ -e $WINEPREFIX/$ours_name ]] || return 0
  local pid live=()
  while read -r pid; do
    [[ $pid == "$PPID" ]] || ! kill -0 "$pid" 2>/dev/null || live+=("$pid")
  done <"$WINEPREFIX/$runs_name" 2>/dev/null
  if ((${#live[@]} > 0)); then
    printf '%s\n' "${live[@]}" >"$WINEPREFIX/$runs_name"
    return 0
  fi
  rm -f "$WINEPREFIX/$ours_name" "$WINEPREFIX/$runs_name"
  wineserver -k 9>&-
}
lock_name=.velk-server.lock ours_name=.velk-server-ours runs_name=.velk-server-runs

case "${1:-}" in
  --server-start) server_start; exit ;;
  --server-stop)  server_stop; exit ;;
esac
# The program's output goes through files that tail copies out while it runs,
# never straight into the caller's pipe: a Wine process that the program
# happens to start (the server, a system service) takes its standard output
# and error and outlives it, and a caller reading a pipe (CTest) would wait
# for that process until its time runs out. tail stops once the program has
# ended and its last output is copied.
out=$(mktemp -d) && : >"$out/1" && : >"$out/2" || exit
trap 'rm -rf "$out"' EXIT
exec 3<&0
wine "$@" <&3 3<&- >"$out/1" 2>"$out/2" &
pid=$!
exec 3<&-
tail -q -n +1 -s 0.05 --pid="$pid" -f "$out/1" &
copy1=$!
tail -q -n +1 -s 0.05 --pid="$pid" -f "$out/2" >&2 &
copy2=$!
rc=0
wait "$pid" || rc=$?
wait "$copy1" "$copy2"
exit "$rc"
