#!/usr/bin/env bash
# Runs a Windows program of the project under Wine in the tests' prefix
# (VELK_WINEPREFIX, else the cache's headless one); CMake's cross-compiling
# emulator for the win configuration.
#   wine-run.sh --server-start   keep one wineserver up for a whole test run
#   wine-run.sh --server-stop
source "$(dirname "$0")/env.sh" || exit
velk_wine "$velk_prefix_tests"
case "${1:-}" in
  --server-start) wineserver -p >/dev/null 2>&1 </dev/null; exec wine cmd /c exit 0 >/dev/null 2>&1 ;;
  --server-stop)  exec wineserver -k ;;
esac
exec wine "$@"
