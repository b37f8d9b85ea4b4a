#!/usr/bin/env bash
# The whole product as tools/package-app.sh lays it out from the built
# programs: velkapp.exe as it ships (stripped, naming its symbols kept beside
# the build, without the test probe), the uninstaller, the shipped files,
# the help pictures the installer lists
# (the tabs as JPEG pictures of the program's window, the banner as the host
# build drew it) and the setup kit. A second run takes no pictures again.
#   tests/tools/package_test.sh OBJDUMP PRODUCT KIT
#                                 (CTest: win.package_app_test, which leaves
#                                 PRODUCT and KIT for the install tests)
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
objdump=${1:?usage: package_test.sh OBJDUMP PRODUCT KIT}
folder=${2:?usage: package_test.sh OBJDUMP PRODUCT KIT}
kit=${3:?usage: package_test.sh OBJDUMP PRODUCT KIT}
rm -rf "$folder" "$kit"
t=$(mktemp -d /tmp/velk-package-test.XXXXXX)
trap 'rm -rf "$t"' EXIT

"$src/tools/package-app.sh" "$folder" "$kit" || { echo "FAIL package-app.sh ended with status $?"; exit 1; }

failures=0
fail() { failures=$((failures + 1)); echo "FAIL $*"; }
sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ {print $2}'; }

exe=$folder/velkapp.exe
symbols=$src/build/win/ship/velkapp.exe.debug
sections "$exe" | grep -qx '.gnu_debuglink' || fail "the packaged velkapp.exe does not name its symbols file"
sections "$symbols" | grep -qx '.debug_info' || fail "$symbols holds no debugging information"
if stray=$(find "$folder" -name '*.debug' | grep .); then fail "symbols inside the program folder: $stray"; fi
echo "velkapp.exe: $(stat -c %s "$exe") bytes packaged, $(stat -c %s "$src/build/win/app/velkapp.exe") the test build"

for f in velk.ini legenda.rtf biblioteca/leiame.rtf $(cd "$src/app/ship" && echo Help/*.html); do
  if [[ ! -f $folder/$f ]]; then fail "$f is not in the program folder"
  elif ! cmp -s "$src/app/ship/$f" "$folder/$f"; then fail "$f differs from app/ship/$f"; fi
done
for f in legenda.rtf biblioteca/leiame.rtf; do
  [[ $(head -c 6 "$folder/$f" 2>/dev/null) == '{\rtf1' ]] || fail "$f is not a rich-text file"
done
ls "$folder/dados/"*.db >/dev/null 2>&1 || fail "no table in dados"
for d in biblioteca Help; do [[ -d $folder/$d ]] || fail "no folder $d"; done

# The check below finds the probe and the symbols where they are: in the
# test build.
"$src/tests/tools/shipped_check.sh" --must-find "$objdump" "$src/build/win/app/velkapp.exe" >/dev/null ||
  fail "shipped_check.sh does not find the probe and the symbols in the test build of velkapp.exe"

# The help pictures: the installer's list, read from its configuration.
pictures=$(sed -n '/kHelpPictures\[\] = {/,/};/p' "$src/installer/setup_configuration.h" | grep -o '"[^"]*"' | tr -d '"')
[[ $(wc -l <<<"$pictures") == 28 ]] || fail "the installer lists $(wc -l <<<"$pictures") help pictures"
images=$folder/Help/Imagens
there=$(cd "$images" 2>/dev/null && ls | sort)
[[ $there == "$(sort <<<"$pictures")" ]] || fail "Help/Imagens holds: $(diff <(sort <<<"$pictures") <(echo "$there") | tr '\n' ' ')"
# Every tab's picture is a JPEG of the whole main window; only the closer
# look at the first tab is smaller.
window=$(identify -format '%m %wx%h' "$images/tab1.jpg" 2>/dev/null)
[[ $window =~ ^JPEG\ ([0-9]+)x([0-9]+)$ ]] && ((BASH_REMATCH[1] >= 600 && BASH_REMATCH[2] >= 400)) ||
  fail "tab1.jpg is not a JPEG of the main window: $window"
for name in $(grep '^tab' <<<"$pictures"); do
  got=$(identify -format '%m %wx%h' "$images/$name" 2>/dev/null)
  if [[ $name == tab1_2.jpg ]]; then [[ $got == JPEG* && $got != "$window" ]] || fail "$name: $got"
  else [[ $got == "$window" ]] || fail "$name is $got, the window $window"; fi
done
# Views of different states give different pictures.
dupes=$(cd "$images" && md5sum tab*.jpg | sort | uniq -w32 -D | cut -c35- | tr '\n' ' ')
[[ -z $dupes ]] || fail "the same picture twice: $dupes"
cmp -s "$images/velk_banner.gif" "$src/build/host/ajuda/velk_banner.gif" || fail "velk_banner.gif is not the build's banner"
# The kit setupwiz -b takes the loader and the engine installer library from.
for f in QuorvelLoadProgram.exe IDAPINST.DLL; do
  [[ $(head -c 2 "$kit/$f" 2>/dev/null) == MZ ]] || fail "the kit's $f is not a program"
done
[[ -f $kit/Q32V40.TXT ]] || fail "the kit has no marker file"
# Every program that ships: no debug sections, no test probe.
"$src/tests/tools/shipped_check.sh" "$objdump" "$folder/velkapp.exe" "$folder/uninstall.exe" \
  "$kit/QuorvelLoadProgram.exe" "$kit/IDAPINST.DLL" || fail "a shipped program carries what it should not"
# A second run copies the pictures it kept and starts no program.
cache=$src/build/win/help-pictures
before=$(stat -c %Y "$cache/key" 2>/dev/null)
start=$SECONDS
"$src/tools/package-app.sh" "$t/again" >/dev/null || fail "a second package-app.sh ended with status $?"
[[ -n $before && $(stat -c %Y "$cache/key") == "$before" ]] || fail "a second run took the pictures again"
for name in $pictures; do cmp -s "$images/$name" "$t/again/Help/Imagens/$name" || fail "a second run gave another $name"; done
echo "a second run: $((SECONDS - start)) s"

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "ok"
