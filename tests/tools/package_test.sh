#!/usr/bin/env bash
# The program folder as tools/package-app.sh lays it out from the built
# programs: a stripped velkapp.exe that names its symbols kept beside the
# build, and the shipped files beside it.
#   tests/tools/package_test.sh OBJDUMP     (CTest: win.package_app_test)
set -uo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
objdump=${1:?usage: package_test.sh OBJDUMP}
t=$(mktemp -d /tmp/velk-package-test.XXXXXX)
trap 'rm -rf "$t"' EXIT
folder=$t/velkapp

"$src/tools/package-app.sh" "$folder" || { echo "FAIL package-app.sh ended with status $?"; exit 1; }

failures=0
fail() { failures=$((failures + 1)); echo "FAIL $*"; }
sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ {print $2}'; }

exe=$folder/velkapp.exe
symbols=$src/build/win/app/velkapp.exe.debug
debug=$(sections "$exe" | grep '^\.debug_' | tr '\n' ' ')
[[ -z $debug ]] || fail "the packaged velkapp.exe carries debug sections: $debug"
sections "$exe" | grep -qx '.gnu_debuglink' || fail "the packaged velkapp.exe does not name its symbols file"
sections "$symbols" | grep -qx '.debug_info' || fail "$symbols holds no debugging information"
if stray=$(find "$folder" -name '*.debug' | grep .); then fail "symbols inside the program folder: $stray"; fi
echo "velkapp.exe: $(stat -c %s "$exe") bytes packaged, $(stat -c %s "$src/build/win/app/velkapp.exe") built"

for f in velk.ini legenda.rtf biblioteca/leiame.rtf $(cd "$src/app/ship" && echo Help/*.html); do
  if [[ ! -f $folder/$f ]]; then fail "$f is not in the program folder"
  elif ! cmp -s "$src/app/ship/$f" "$folder/$f"; then fail "$f differs from app/ship/$f"; fi
done
for f in legenda.rtf biblioteca/leiame.rtf; do
  [[ $(head -c 6 "$folder/$f" 2>/dev/null) == '{\rtf1' ]] || fail "$f is not a rich-text file"
done
ls "$folder/dados/"*.db >/dev/null 2>&1 || fail "no table in dados"
for d in biblioteca Help; do [[ -d $folder/$d ]] || fail "no folder $d"; done

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "ok"
