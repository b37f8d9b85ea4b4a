#!/usr/bin/env bash
# release.sh OUT - the distributable, from a clean checkout: sets up what is
# missing (tools/setup.sh), builds the programs as they ship (without the
# test probe, stripped), lays out the program folder and the setup kit
# (tools/package-app.sh), and runs the shipped setupwiz.exe -b in a Wine
# prefix of its own ($VELK_CACHE/wine-release), where the kit's folder is
# registered and the program folder sits where the installer packs it from.
# Leaves in OUT:
#   setup.exe        the one self-contained file a shop downloads (the loader
#                    with both archives and their tail);
#   split/setup.exe, split/setup.1, split/files.1
#                    the same installation as three files (the loader alone
#                    and the two archives the build writes beside it), for a
#                    medium that takes them apart;
# and prints each file's size and SHA-256. Any failing step ends the script
# with its status and its message (setupwiz's own message when the build
# fails); OUT then holds nothing new.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/env.sh"
out=${1:?usage: tools/release.sh OUT}
say() { echo "[release] $*"; }
die() { echo "release.sh: $*" >&2; exit 1; }

say "setting up"
"$here/tools/setup.sh"
say "building"
"$here/tools/build.sh" host
"$here/tools/build.sh" win velkapp velkapp-ship setupwiz-ship QuorvelLoadProgram velk-uninstall idapinst velkprobe
setupwiz=$here/build/win/ship/setupwiz.exe
[[ -f $setupwiz ]] || die "the build made no $setupwiz"

stage=$(mktemp -d /tmp/velk-release.XXXXXX)
prefix=$VELK_CACHE/wine-release
cleanup() {
  [[ -n ${WINEPREFIX:-} ]] && wineserver -k >/dev/null 2>&1
  rm -rf "$stage" "$out/.new"
}
trap cleanup EXIT
say "laying out the program folder and the kit"
"$here/tools/package-app.sh" "$stage/programa" "$stage/kit"

say "building the setup files in $prefix"
"$here/tools/wine-prefix.sh" "$prefix" headless
velk_wine "$prefix"
c=$WINEPREFIX/drive_c
rm -rf "$c/velk" "$c/kit" "$c/setup" "$c/build"
mkdir -p "$c/velk" "$c/setup"
cp -r "$stage/programa" "$c/velk/programa"
cp -r "$stage/kit" "$c/kit"
cp "$setupwiz" "$c/setup/setupwiz.exe"
printf 'C:\\build\r\n' >"$c/setup/BUILD.INF"
log=$stage/setupwiz.log
quiet "$log" wine reg add 'HKCU\Software\Velk\SetupKit' /v SearchPath /d 'C:\kit' /f || die "could not register the kit's folder"

# A failed build writes its message to the standard error and then shows it
# in a box that no one here closes: the message ends the wait.
wine 'C:\setup\setupwiz.exe' -b >/dev/null 2>"$stage/build.err" </dev/null &
pid=$!
deadline=$((SECONDS + 900))
while kill -0 "$pid" 2>/dev/null; do
  if grep -q '^setupwiz: ' "$stage/build.err"; then
    sleep 0.5
    die "setupwiz -b failed: $(grep '^setupwiz: ' "$stage/build.err" | sed 's/^setupwiz: //' | iconv -f CP1252 -t UTF-8 | tr -d '\r')"
  fi
  ((SECONDS < deadline)) || die "setupwiz -b did not end within 900 s"
  sleep 0.2
done
rc=0
wait "$pid" || rc=$?
((rc == 0)) || die "setupwiz -b ended with status $rc: $(iconv -f CP1252 -t UTF-8 "$stage/build.err" | tr -d '\r')"
for f in setup.exe setup.1 files.1; do
  [[ -s $c/build/$f ]] || die "setupwiz -b wrote no $f"
done

# Into OUT whole: the files are made beside their places and moved there
# only when all of them are complete.
mkdir -p "$out/.new/split"
cp "$c/build/setup.exe" "$out/.new/setup.exe"
cp "$c/kit/QuorvelLoadProgram.exe" "$out/.new/split/setup.exe"
cp "$c/build/setup.1" "$c/build/files.1" "$out/.new/split/"
mkdir -p "$out/split"
for f in split/setup.exe split/setup.1 split/files.1 setup.exe; do
  mv "$out/.new/$f" "$out/$f"
done
say "the distributable in $out:"
for f in setup.exe split/setup.exe split/setup.1 split/files.1; do
  printf '  %-16s %10d bytes  %s\n' "$f" "$(stat -c %s "$out/$f")" "$(sha256sum "$out/$f" | cut -d' ' -f1)"
done
size=$(stat -c %s "$out/setup.exe")
echo "  setup.exe is $(awk -v s="$size" 'BEGIN { printf "%.2f", s / 1048576 }') MB (the goal: at most 6 MB)"
