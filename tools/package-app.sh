#!/usr/bin/env bash
# package-app.sh DEST [KIT] - lays out velkapp's program folder, the whole
# product: the program, its shipped tables (built by the host configuration's
# "dados" target), the files of app/ship (velk.ini, legenda.rtf,
# biblioteca\leiame.rtf, the help pages), the readme and licence texts of
# installer/texts, the uninstaller, and in Help\Imagens the help pages'
# pictures: the banner (the host configuration's "banner" target) and the
# pictures of the tabs, taken of the program under Xvfb
# (tools/help/tab_pictures.sh, with the test build, which the probe drives;
# kept in build/win/help-pictures while the program and its tables stay the
# same). With KIT, also the setup kit setupwiz -b takes the loader and the
# loader archive's engine installer library from: QuorvelLoadProgram.exe,
# IDAPINST.DLL (our stand-in) and the kit's marker file Q32V40.TXT. Both
# configurations must be built first.
#
# The programs go in as they ship: built without the test probe and stripped
# (build/win/ship/velkapp.exe); their debugging symbols stay beside the build
# (build/win/ship/velkapp.exe.debug), which the program names, so a debugger
# given that folder finds them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: tools/package-app.sh DEST [KIT]} kit=${2:-}
"$here/tools/build.sh" host dados banner
exe="$here/build/win/ship/velkapp.exe"
test_exe="$here/build/win/app/velkapp.exe"
uninstaller=$here/build/win/installer/standins/uninstall.exe
for f in "$exe" "$test_exe" "$uninstaller"; do
  [[ -f $f ]] || { echo "missing $f: run tools/build.sh win first" >&2; exit 1; }
done
# The cross objcopy the win configuration was made with.
objcopy=$(sed -n 's/^CMAKE_OBJCOPY:FILEPATH=//p' "$here/build/win/CMakeCache.txt")
[[ -x $objcopy ]] || { echo "no objcopy in build/win/CMakeCache.txt: configure with tools/build.sh win" >&2; exit 1; }

mkdir -p "$dest/dados" "$dest/biblioteca" "$dest/Help/Imagens"
# Each program is written beside its place and moved there whole.
cp "$exe" "$dest/velkapp.exe.tmp"
mv "$dest/velkapp.exe.tmp" "$dest/velkapp.exe"
"$objcopy" --strip-all "$uninstaller" "$dest/uninstall.exe.tmp"
mv "$dest/uninstall.exe.tmp" "$dest/uninstall.exe"
cp "$here/build/host/dados/"*.db "$dest/dados/"
cp -r "$here/app/ship/." "$dest/"
# The readme and licence, the same files the installer's pages show.
cp "$here/installer/texts/leiame.txt" "$dest/Leiame.txt"
cp "$here/installer/texts/licenca.txt" "$dest/Licença.txt"
cp "$here/build/host/ajuda/velk_banner.gif" "$dest/Help/Imagens/"
"$here/tools/help/tab_pictures.sh" "$dest" "$test_exe" "$here/build/win/help-pictures" "$dest/Help/Imagens"

if [[ -n $kit ]]; then
  loader=$here/build/win/loader/QuorvelLoadProgram.exe
  engine=$here/build/win/installer/standins/IDAPINST.dll
  for f in "$loader" "$engine"; do
    [[ -f $f ]] || { echo "missing $f: run tools/build.sh win first" >&2; exit 1; }
  done
  mkdir -p "$kit"
  "$objcopy" --strip-all "$loader" "$kit/QuorvelLoadProgram.exe.tmp"
  mv "$kit/QuorvelLoadProgram.exe.tmp" "$kit/QuorvelLoadProgram.exe"
  "$objcopy" --strip-all "$engine" "$kit/IDAPINST.DLL.tmp"
  mv "$kit/IDAPINST.DLL.tmp" "$kit/IDAPINST.DLL"
  : >"$kit/Q32V40.TXT"
fi
