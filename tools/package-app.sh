#!/usr/bin/env bash
# package-app.sh DEST - lays out velkapp's program folder: the program, its
# shipped tables (built by the host configuration's "dados" target), velk.ini
# and the other shipped files. Both configurations must be built first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: tools/package-app.sh DEST}
"$here/tools/build.sh" host dados
exe="$here/build/win/app/velkapp.exe"
[[ -f $exe ]] || { echo "missing $exe: run tools/build.sh win first" >&2; exit 1; }
mkdir -p "$dest/dados" "$dest/biblioteca" "$dest/Help"
cp "$exe" "$dest/"
cp "$here/build/host/dados/"*.db "$dest/dados/"
cp -r "$here/app/ship/." "$dest/"
