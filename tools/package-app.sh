#!/usr/bin/env bash
# package-app.sh DEST [KIT] - lays out velkapp's program folder, the whole
# product: the program, its shipped tables (built by the host configuration's
# "dados" target), the files of app/ship (velk.ini, legenda.rtf,
# biblioteca\leiame.rtf, the help pages), the readme and licence texts of
# installer/texts, and in Help\Imagens the help pages' pictures: the banner
# (the host configuration's "banner" target) and the pictures of the tabs,
# taken of the program under Xvfb (tools/help/tab_pictures.sh; kept in
# build/win/help-pictures while the program and its tables stay the same).
# With KIT, also the setup kit setupwiz -b takes the loader and the
# uninstaller from: QuorvelLoadProgram.exe, uninstall.exe and the kit's
# marker file Q32V40.TXT. Both configurations must be built first.
#
# The program goes in stripped; its debugging symbols stay beside the build
# (build/win/app/velkapp.exe.debug), which the stripped program names, so a
# debugger given that folder finds them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: tools/package-app.sh DEST [KIT]} kit=${2:-}
"$here/tools/build.sh" host dados banner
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
mkdir -p "$dest/dados" "$dest/biblioteca" "$dest/Help/Imagens"
# Each program is written beside its place and moved there whole.
"$objcopy" --strip-all --add-gnu-debuglink="$symbols" "$exe" "$dest/velkapp.exe.tmp"
mv "$dest/velkapp.exe.tmp" "$dest/velkapp.exe"
cp "$here/build/host/dados/"*.db "$dest/dados/"
cp -r "$here/app/ship/." "$dest/"
# The readme and licence, the same files the installer's pages show.
cp "$here/installer/texts/leiame.txt" "$dest/Leiame.txt"
cp "$here/installer/texts/licenca.txt" "$dest/Licença.txt"
cp "$here/build/host/ajuda/velk_banner.gif" "$dest/Help/Imagens/"
"$here/tools/help/tab_pictures.sh" "$dest" "$exe" "$here/build/win/help-pictures" "$dest/Help/Imagens"

if [[ -n $kit ]]; then
  loader=$here/build/win/loader/QuorvelLoadProgram.exe
  uninstaller=$here/build/win/installer/standins/uninstall.exe
  for f in "$loader" "$uninstaller"; do
    [[ -f $f ]] || { echo "missing $f: run tools/build.sh win first" >&2; exit 1; }
  done
  mkdir -p "$kit"
  "$objcopy" --strip-all "$loader" "$kit/QuorvelLoadProgram.exe.tmp"
  mv "$kit/QuorvelLoadProgram.exe.tmp" "$kit/QuorvelLoadProgram.exe"
  "$objcopy" --strip-all "$uninstaller" "$kit/uninstall.exe.tmp"
  mv "$kit/uninstall.exe.tmp" "$kit/uninstall.exe"
  : >"$kit/Q32V40.TXT"
fi
