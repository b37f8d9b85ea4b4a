#!/usr/bin/env bash
# Measures the copy-progress form's cost under Wine: one file (100 MB by
# default) extracted from a setup archive with its statuses broadcast to a
# copy-phase manager, with the copy form shown and fed and without it; the
# medians and the overhead in percent. Not a test.
#   tools/bench/wizard.sh [MEGABYTES] [ROUNDS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
bench=$here/build/win/tools/bench/wizard/velk-bench-wizard.exe
[[ -e $bench ]] || { echo "missing $bench: build win first" >&2; exit 1; }
# A copy of the tests' prefix of its own, whose server and desktop are up
# before the first run, as the desktop is on any Windows machine: otherwise
# the first window of a run pays for starting it.
work=$(mktemp -d /tmp/velk-bench-wizard.XXXXXX)
export VELK_WINEPREFIX=$work/prefix
trap '"$here/tools/wine-run.sh" --server-stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp -a --reflink=auto "$velk_prefix_tests" "$VELK_WINEPREFIX"
"$here/tools/wine-run.sh" --server-start
"$here/tools/wine-run.sh" "$bench" 'C:\velk-bench-wizard' "${1:-100}" "${2:-7}"
