#!/usr/bin/env bash
# package-app.sh DEST - lays out velkapp's program folder: the program, its
# shipped tables (built by the host configuration's "dados" target), velk.ini
# and the other shipped files. Both configurations must be built first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest=$1
ninja -C "$here/build/host" dados >/dev/null
mkdir -p "$dest/dados" "$dest/biblioteca" "$dest/Help"
cp "$here/build/win/app/velkapp.exe" "$dest/"
cp "$here/build/host/dados/"*.db "$dest/dados/"
cp -r "$here/app/ship/." "$dest/"
