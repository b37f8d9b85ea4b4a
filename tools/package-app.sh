#!/usr/bin/env bash
# package-app.sh DEST - lays out velkapp's program folder: the program, its
# shipped tables (built by the host configuration's "dados" target) and the
# files of app/ship (velk.ini, legenda.rtf, biblioteca\leiame.rtf), and the
# readme and licence texts of installer/texts. Both
# configurations must be built first.
#
# The program goes in stripped; its debugging symbols stay beside the build
# (build/win/app/velkapp.exe.debug), which the stripped program names, so a
# debugger given that folder finds them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: tools/package-app.sh DEST}
"$here/tools/build.sh" host dados
exe="$here/build/win/app/velkapp.exe"
[[ -f $exe ]] || { echo "missing $exe: run tools/build.sh win first" >&2; exit 1; }
# The cross objcopy the win configuration was made with.
objcopy=$(sed -n 's/^CMAKE_OBJCOPY:FILEPATH=//p' "$here/build/win/CMakeCache.txt")
[[ -x $objcopy ]] || { echo "no objcopy in build/win/CMakeCache.txt: configure with tools/build.sh win" >&2; exit 1; }

symbols=$exe.debug
if [[ ! -f $symbols || $exe -nt $symbols ]]; then
  "$objcopy" --only-keep-debug "$exe" "$symbols.tmp"
  mv "$symbols.tmp" "$symbols"
fi
mkdir -p "$dest/dados" "$dest/biblioteca" "$dest/Help"
# Each program is written beside its place and moved there whole.
"$objcopy" --strip-all --add-gnu-debuglink="$symbols" "$exe" "$dest/velkapp.exe.tmp"
mv "$dest/velkapp.exe.tmp" "$dest/velkapp.exe"
cp "$here/build/host/dados/"*.db "$dest/dados/"
cp -r "$here/app/ship/." "$dest/"
# The readme and licence, the same files the installer's pages show.
cp "$here/installer/texts/leiame.txt" "$dest/Leiame.txt"
cp "$here/installer/texts/licenca.txt" "$dest/Licença.txt"
