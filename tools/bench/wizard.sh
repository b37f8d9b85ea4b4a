#!/usr/bin/env bash
# Measures the copy-progress form's cost under Wine: one file (100 MB by
# default) extracted from a setup archive with its statuses broadcast to a
# copy-phase manager, with the copy form shown and fed and without it; the
# medians and the overhead in percent. Not a test.
#   tools/bench/wizard.sh [MEGABYTES] [ROUNDS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=$here/build/win/tools/bench/wizard/velk-bench-wizard.exe
[[ -e $bench ]] || { echo "missing $bench: build win first" >&2; exit 1; }
exec "$here/tools/wine-run.sh" "$bench" 'C:\velk-bench-wizard' "${1:-100}" "${2:-7}"
