# shellcheck shell=bash
# Sourced by every script (and read by CMake): where the dependency cache is,
# Wine's environment for the project's prefixes, and the quiet-step helper.
#
#   VELK_CACHE       the dependency cache and the Wine prefixes; default
#                    $HOME/.cache/velk. With neither set, sourcing fails with a
#                    message instead of guessing a home folder.
#   VELK_WINEPREFIX  the prefix the Windows tests run in; default
#                    $VELK_CACHE/wine (the setup makes that one).
#   VELK_DISPLAY_WINEPREFIX  the prefix the screenshots are taken in; default
#                    $VELK_CACHE/wine-x (the setup makes that one).
#
# Sourcing returns non-zero on failure: write `source .../env.sh || exit`.

if [[ -z ${VELK_CACHE:-} ]]; then
  if [[ -z ${HOME:-} ]]; then
    echo "velk: neither VELK_CACHE nor HOME is set; set VELK_CACHE to the folder of the" \
         "dependency cache (e.g. export VELK_CACHE=/root/.cache/velk)" >&2
    return 1
  fi
  VELK_CACHE=$HOME/.cache/velk
fi
export VELK_CACHE

# The prefixes the setup makes: headless (null graphics driver) for the tests,
# display for screenshots under Xvfb.
velk_prefix_headless=$VELK_CACHE/wine
velk_prefix_display=${VELK_DISPLAY_WINEPREFIX:-$VELK_CACHE/wine-x}
velk_prefix_tests=${VELK_WINEPREFIX:-$velk_prefix_headless}

# velk_wine PREFIX: Wine's environment for one of the project's prefixes:
# 32-bit, quiet, the users' locale (Wine takes its user locale from LANG; the
# prefix was made with the same), no menu entries, no crash debugger, no
# Mono/Gecko prompts.
velk_wine() {
  export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
  export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=;winedbg.exe=d"
}

# quiet LOGFILE CMD...: runs CMD with its output in LOGFILE, shown only on
# failure, after the command and its status (in one write, so steps failing in
# parallel do not mix their lines); returns CMD's status.
quiet() {
  local log=$1 rc=0
  shift
  "$@" >"$log" 2>&1 || rc=$?
  if ((rc != 0)); then
    printf 'failed (status %d): %s\n%s\n' "$rc" "$*" "$(cat "$log")" >&2
  fi
  return "$rc"
}
