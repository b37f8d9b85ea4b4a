#!/usr/bin/env bash
# Runs a Windows program of the project under Wine in the project's headless
# prefix (CMake's cross-compiling emulator for the win configuration).
#   wine-run.sh --server-start   keep one wineserver up for a whole test run
#   wine-run.sh --server-stop
cache=${VELK_CACHE:-${HOME:-/root}/.cache/velk}
export WINEPREFIX=${VELK_WINEPREFIX:-$cache/wine}
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
# Wine takes its user locale from these; the prefix was made with the same.
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=;winedbg.exe=d"
case "${1:-}" in
  --server-start) wineserver -p >/dev/null 2>&1 </dev/null; exec wine cmd /c exit 0 >/dev/null 2>&1 ;;
  --server-stop)  exec wineserver -k ;;
esac
exec wine "$@"
