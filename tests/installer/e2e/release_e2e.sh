#!/usr/bin/env bash
# release_e2e.sh WORK WINPRESS ARCREAD - the distributable as a shop gets it.
# tools/release.sh makes it (in a Wine prefix of its own); then, each on a
# clean machine (a copy of a fresh prefix that never saw the build, the kit,
# its registry value or the source folder):
#   download  setup.exe alone in C:\Download, started as a user starts it;
#   split     the loader with setup.1 and files.1 beside it;
#   floppies  setup.exe *TODISK writes the set to drive A:, a 1.44 MB file
#             system whose disk really changes at each "Please insert disk
#             N" (its files are put aside and disk N's put back); the disks
#             copied back one by one into a folder make a set that
#             tools/arcread.py checks and that installs;
# the loader unpacks the installer, whose pages are answered by their
# buttons (WINPRESS clicks them by their captions: the programs that ship
# carry no test probe) through to "Instalação terminada". Then the program
# folder is checked byte for byte against what the archive carries, the
# Start-menu links, the product key and the uninstall entry, and the
# workbench is started from its link and must finish its start-up on the
# installed tables. Also: setup.exe within 6 MB, and no shipped program
# carrying debug sections or the probe.
set -euo pipefail
work=$1 winpress=$2 arcread=$3
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/tools/env.sh"
source "$(dirname "$0")/install_run.sh"
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$here/build/win/CMakeCache.txt")
mkdir -p "$work"
out=$work/out
rm -rf "$out"
prefixes=()
drive=$work/drive
finish() {
  for p in "${prefixes[@]}"; do WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true; done
  if mountpoint -q "$drive"; then umount "$drive" || true; fi
}
trap finish EXIT

# ---- the release ------------------------------------------------------------------------------
"$here/tools/release.sh" "$out" >"$work/release.log" 2>&1 || fail "release.sh ended with status $?: $(tail -15 "$work/release.log")"
grep -A5 'the distributable in' "$work/release.log"
size=$(stat -c %s "$out/setup.exe")
((size <= 6 * 1024 * 1024)) || fail "setup.exe is $size bytes, over 6 MB"
[[ $(head -c 2 "$out/split/setup.exe") == MZ ]] || fail "split/setup.exe is not a program"

# What the archives carry, unpacked: every program that ships, checked.
packed=$work/packed
rm -rf "$packed"
python3 "$arcread" check "$out/setup.exe" --level9 >/dev/null || fail "arcread.py refuses setup.exe"
python3 "$arcread" extract "$out/setup.exe" "$packed" >/dev/null || fail "arcread.py cannot extract setup.exe"
# The main archive's files by their paths in the source folder.
packed_names=$(python3 "$arcread" list "$out/setup.exe" | awk -F'\t' '$1 == "main" { print $NF }' |
  sed 's|^C:\\velk\\programa\\||; s|\\|/|g')
[[ $(grep -c . <<<"$packed_names") -gt 50 ]] || fail "the main archive lists: $packed_names"
programs=$(find "$packed" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort)
for name in setupwiz.exe velkapp.exe uninstall.exe IDAPINST.DLL; do
  grep -qi "/$name\$" <<<"$programs" || fail "the archives carry no $name: $(echo $programs)"
done
# shellcheck disable=SC2086  # paths without blanks
"$here/tests/tools/shipped_check.sh" "$objdump" $programs "$out/split/setup.exe" ||
  fail "a shipped program carries debug sections or the test probe"

# ---- a clean machine ----------------------------------------------------------------------------
pristine=$work/pristine
"$here/tools/wine-prefix.sh" "$pristine" headless
WINEPREFIX=$pristine wineserver -w 2>/dev/null || true
# clean_machine NAME: a copy of the fresh prefix, its server up; sets C.
clean_machine() {
  prefix=$work/machine-$1
  rm -rf "$prefix"
  cp -a "$pristine" "$prefix"
  prefixes+=("$prefix")
  velk_wine "$prefix"
  C=$prefix/drive_c
  wineserver -p >/dev/null 2>&1 </dev/null || (($? == 2)) || fail "the Wine server of $prefix did not start"
  [[ ! -e $C/velk && ! -e $C/kit ]] || fail "the clean machine has a source folder or a kit"
  [[ -z $(reg_export 'HKEY_CURRENT_USER\Software\Velk') ]] || fail "the clean machine knows the kit"
}
# running_here PATTERN: a process of this machine's prefix matches.
running_here() {
  local pid
  for pid in $(pgrep -f "$1"); do
    grep -qxzF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && return 0
  done
  return 1
}
press() {
  local title
  title=$(wine "$winpress" click "$1" 60000 2>"$work/press.err" | utf8) || fail "no button \"$1\": $(utf8 <"$work/press.err")"
  echo "$title"
}

dest_win='C:\Program Files\Marbeck\VelkE 300 Pro'
key='HKEY_LOCAL_MACHINE\Software\Marbeck\Velk Eletrônica Pro\3.00'
# install_on NAME FILE...: FILE... in C:\Download of a clean machine, then
# the install.
install_on() {
  local name=$1
  shift
  clean_machine "$name"
  mkdir -p "$C/Download"
  cp "$@" "$C/Download/"
  run_install "$name"
}
# run_install NAME: C:\Download\setup.exe started as a user starts it and
# taken through its pages, then what it installed checked.
run_install() {
  local name=$1 started pages=() i
  : >"$work/$name.err"
  wine 'C:\Download\setup.exe' >>"$work/$name.err" 2>&1 &
  started=$!
  # Welcome, licence and readme: each goes on with its "Próximo>".
  for i in 1 2 3; do pages+=("$(press 'Próximo>')"); done
  pages+=("$(press 'Terminar')")
  wait "$started" || fail "$name: setup.exe ended with status $?"
  ! grep -a "Unhandled" "$work/$name.err" || fail "$name: the installer crashed"
  echo "$name: pages: ${pages[*]}"
  [[ ${pages[3]} == *"Instalação terminada"* ]] || fail "$name: the last page is \"${pages[3]}\""
  wine "$winpress" gone "${pages[3]}" 60000 2>/dev/null || fail "$name: the installer did not end"
  check_installed "$name"
}

check_installed() {
  local name=$1 dest actual expected f menu links
  dest=$C/Program\ Files/Marbeck/VelkE\ 300\ Pro
  # Byte for byte what the main archive carries, under the configuration's
  # folders (the archive keeps each file's source path; the extraction
  # keeps the names alone, all different, in the archive's 8-bit text).
  expected=$(sed 's|^dados/|Dados/|; s|^biblioteca/|Biblioteca/|' <<<"$packed_names" | sort)
  actual=$(cd "$dest" && find . -type f | sed 's|^\./||' | sort)
  [[ $actual == "$expected" ]] || fail "$name: the program folder holds: $(diff <(echo "$expected") <(echo "$actual") | tr '\n' ' ')"
  while read -r f; do
    cmp -s "$dest/$f" "$packed/$(printf %s "${f##*/}" | iconv -f UTF-8 -t CP1252)" ||
      fail "$name: $f differs from what was packed"
  done <<<"$actual"
  grep -qxF '"Program Files"="C:\\Program Files\\Marbeck\\VelkE 300 Pro"' <<<"$(reg_export "$key")" ||
    fail "$name: the product key holds: $(reg_export "$key")"
  local uninstall
  uninstall=$(reg_export 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velk Eletrônica Pro')
  grep -qxF '"DisplayName"="Velk Eletrônica Pro"' <<<"$uninstall" || fail "$name: the uninstall entry holds: $uninstall"
  grep -qF '"UninstallString"="\"C:\\Program Files\\Marbeck\\VelkE 300 Pro\\uninstall.exe\"' <<<"$uninstall" ||
    fail "$name: the uninstall string: $uninstall"
  [[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "$name: the install record is still there"
  menu=$(find "$C" -type d -path '*Programs/Velk Eletrônica Pro' | head -1)
  [[ -n $menu ]] || fail "$name: no Start-menu folder"
  links=$(cd "$menu" && ls | sort | tr '\n' '|')
  [[ $links == "Ajuda do Velk Eletrônica.LNK|Desinstalar Velk Eletrônica.LNK|Velk Eletrônica.LNK|" ]] ||
    fail "$name: the Start-menu folder holds $links"
  # The workbench from its link: its start-up ends on the installed tables
  # (its trace's last start-up line), and only its main window shows.
  local trace=$work/$name-trace.txt i
  rm -f "$trace"
  VELK_TRACE=$(winepath -w "$trace" 2>/dev/null) wine start /unix "$menu/Velk Eletrônica.LNK" >>"$work/$name.err" 2>&1
  for ((i = 0; i < 300; i++)); do
    grep -q 'inicio InicializaSistema fim' "$trace" 2>/dev/null && break
    sleep 0.2
  done
  grep -q 'inicio InicializaSistema fim' "$trace" 2>/dev/null ||
    fail "$name: the workbench did not finish its start-up; the screen: $(wine "$winpress" list 2>/dev/null | utf8 | tr '\n' '|')"
  wine "$winpress" wait 'Velk - Eletrônica' 30000 >/dev/null 2>&1 || fail "$name: no workbench window"
  local listing screen
  listing=$(wine "$winpress" list 2>/dev/null | utf8) || fail "$name: the windows on the screen could not be listed"
  screen=$(awk '!/^ /' <<<"$listing")
  [[ $(grep -cxF 'Velk - Eletrônica' <<<"$screen") == 1 && $(grep -c . <<<"$screen") == 1 ]] ||
    fail "$name: the screen shows: $(tr '\n' '|' <<<"$screen")"
  wine "$winpress" close 'Velk - Eletrônica' >/dev/null 2>&1 || fail "$name: could not close the workbench"
  wine "$winpress" gone 'Velk - Eletrônica' 30000 >/dev/null 2>&1 || fail "$name: the workbench did not close"
  ! grep -a "Unhandled" "$work/$name.err" || fail "$name: the workbench crashed"
  echo "$name: installed and started: ok"
}

install_on download "$out/setup.exe"
install_on split "$out/split/setup.exe" "$out/split/setup.1" "$out/split/files.1"

# ---- floppies -----------------------------------------------------------------------------------
clean_machine floppies
mkdir -p "$C/Download" "$drive"
cp "$out/setup.exe" "$C/Download/"
if mountpoint -q "$drive"; then umount "$drive"; fi
mount -t tmpfs -o size=1474560 tmpfs "$drive" || fail "a 1.44 MB file system for drive A: could not be mounted (tests run as root)"
ln -sfn "$drive" "$prefix/dosdevices/a:"
shelf=$work/disks
rm -rf "$shelf"
in_drive=1
# The disk in the drive goes to the shelf; disk N (from the shelf, or new) in.
change_disk() {
  mkdir -p "$shelf/$in_drive"
  find "$drive" -mindepth 1 -maxdepth 1 -exec mv -t "$shelf/$in_drive" {} +
  in_drive=$1
  if [[ -d $shelf/$1 ]]; then find "$shelf/$1" -mindepth 1 -maxdepth 1 -exec mv -t "$drive" {} +; fi
}
: >"$work/floppies.err"
wine 'C:\Download\setup.exe' '*TODISK' >>"$work/floppies.err" 2>&1 &
started=$!
asked=()
deadline=$((SECONDS + 300))
while :; do
  screen=$(wine "$winpress" list 2>/dev/null | utf8) || fail "floppies: the windows on the screen could not be listed"
  if [[ $screen =~ Please\ insert\ disk\ ([0-9]+) ]]; then
    disk=${BASH_REMATCH[1]}
    asked+=("$disk")
    change_disk "$disk"
    press OK >/dev/null
    wine "$winpress" gone "$(head -1 <<<"$screen")" 30000 >/dev/null 2>&1 || true
  elif ! running_here 'setupwiz\.exe' && ! kill -0 "$started" 2>/dev/null; then
    break
  fi
  ((SECONDS < deadline)) || fail "the floppy transfer did not end within 300 s; the screen: $(tr '\n' '|' <<<"$screen")"
  sleep 0.3
done
wait "$started" || fail "setup.exe *TODISK ended with status $?"
change_disk 0
echo "floppies: disks asked for: ${asked[*]}"
((${#asked[@]} >= 2)) || fail "the transfer asked for ${asked[*]:-no disk}: the set fits one disk, nothing was swapped"
[[ ${asked[-1]} == 1 ]] || fail "disk 1 was not asked for again at the end: ${asked[*]}"
last=${asked[-2]}
for ((d = 1; d <= last; d++)); do
  [[ -f $shelf/$d/files.$d ]] || fail "disk $d holds: $(ls "$shelf/$d" 2>/dev/null | tr '\n' ' ')"
done
[[ -f $shelf/1/setup.exe && -f $shelf/1/setup.1 ]] || fail "disk 1 holds: $(ls "$shelf/1" | tr '\n' ' ')"
set_folder=$C/Disquetes
rm -rf "$set_folder" && mkdir -p "$set_folder"
for ((d = 1; d <= last; d++)); do cp "$shelf/$d/"* "$set_folder/"; done
python3 "$arcread" check "$set_folder/files.1" --disks >/dev/null || fail "the disks copied back are not a disk set"
python3 "$arcread" check "$set_folder/files.1" --disks | tail -1
# The set installs from the folder it was copied into.
rm -rf "$C/Download"
mkdir -p "$C/Download" && cp "$set_folder/"* "$C/Download/"
run_install floppies
echo "release e2e: ok"
