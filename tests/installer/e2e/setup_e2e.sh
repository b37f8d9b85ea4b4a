#!/usr/bin/env bash
# setup_e2e.sh WORK SETUPWIZ LOADER VELKPROBE DADOS SHIP ARCREAD [resume]
# setupwiz end to end in a Wine prefix of its own (made once under WORK):
# the build (-b) from a kit folder and BUILD.INF, refused starts, an install
# by the built setup.exe started with *QUIET as a user starts it (the loader
# unpacks setupwiz into a "zov" folder of %TEMP% and starts it), its
# uninstall list of files, a reinstall started as the loader starts it
# (setupwiz copied into a zov folder, with -c "-esetup.exe" "-sC:\build"),
# a reinstall that keeps the user's tables,
# an unfinished list that can't be read, and the floppy transfer. With
# "resume" instead: a file in use replaced at the restart (wineboot -r).
# Boxes are read and dismissed through the probe; the registry is read with
# regedit /E. Fails on the first check that does not hold, naming it.
set -euo pipefail
work=$1 setupwiz=$2 loader=$3 probe=$4 dados=$5 ship=$6 arcread=$7 part=${8:-main}
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/tools/env.sh"
source "$(dirname "$0")/kit_layout.sh"
source "$(dirname "$0")/install_run.sh"
own_prefix headless
export VELK_PROBE=1 VELK_REBOOT_ANSWER=No
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

check() { local what=$1; shift; "$@" || fail "$what"; }
# The probe's line on setupwiz's box, as UTF-8. While setupwiz shows no box
# the probe finds none and fails: that gives an empty line, not an error.
probe_box() {
  local raw
  raw=$(wine "$probe" setupwiz.exe box 2>/dev/null) || return 0
  iconv -f CP1252 -t UTF-8 <<<"$raw" | tr -d '\r'
}
# The text of the box setupwiz shows, once it shows one (UTF-8); presses OK.
read_box() {
  local i out
  for ((i = 0; i < 300; i++)); do
    out=$(probe_box) || fail "the probe's answer on the box could not be read"
    if [[ $out == open* ]]; then
      wine "$probe" setupwiz.exe boxpress ok >/dev/null 2>&1 || true
      cut -f4 <<<"$out"
      return
    fi
    sleep 0.2
  done
  fail "no box appeared"
}
# Runs setupwiz in the background and hands back the box's text and its status.
box_of() {
  wine "$@" >/dev/null 2>&1 &
  local pid=$!
  box=$(read_box)
  status=0
  wait_exit "$pid" || status=$?
}
# Runs setupwiz to its end; a box it shows instead fails with its text.
run_quietly() {
  wine "$@" >/dev/null 2>&1 &
  local pid=$! i out
  for ((i = 0; i < 600; i++)); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return; }
    if ((i % 10 == 9)); then
      out=$(probe_box) || fail "the probe's answer on the box could not be read"
      [[ $out == open* ]] && { wine "$probe" setupwiz.exe boxpress ok >/dev/null 2>&1 || true; fail "box: $(cut -f4 <<<"$out")"; }
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  fail "setupwiz did not end within 60 s: $*"
}
temp_dir=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
temp_unix=$(winepath -u "$temp_dir")
dest="$C/Program Files/Marbeck/VelkE 300 Pro"

# ---- the kit and the sources -------------------------------------------------------------
rm -rf "$C/Program Files/Marbeck" "$temp_unix"/zov*
kit_layout "$C" "$loader" "$setupwiz"
rm "$C/setup/BUILD.INF"
program_stand_in "$C" "$ship" "$dados"
wine reg delete 'HKLM\Software\Quorvel' /f >/dev/null 2>&1 || true
wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velk Eletrônica Pro' /f >/dev/null 2>&1 || true

# ---- refused builds ------------------------------------------------------------------------
box_of 'C:\setup\setupwiz.exe' -b
[[ $box == "Need to have a BUILD.INF file in this directory with the first line specifying the build directory" ]] ||
  fail "no BUILD.INF: $box"
((status != 0)) || fail "a build without BUILD.INF ended with status 0"
: >"$C/setup/BUILD.INF"
box_of 'C:\setup\setupwiz.exe' -b
[[ $box == "Must be 1 line in BUILD.INF. This line should specify the build directory" ]] || fail "empty BUILD.INF: $box"
((status != 0)) || fail "a build with an empty BUILD.INF ended with status 0"
[[ ! -e $C/build ]] || fail "a refused build wrote $C/build"

build_main() {
  printf 'C:\\build\r\n' >"$C/setup/BUILD.INF"
  run_quietly 'C:\setup\setupwiz.exe' -b || fail "the build ended with status $?"
  python3 - "$C/build" "$C/kit/QuorvelLoadProgram.exe" <<'PY' || fail "setup.exe is not loader + setup.1 + files.1 + tail"
import struct, sys
b, loader = sys.argv[1], sys.argv[2]
exe, s1, f1, ld = (open(p, "rb").read() for p in (b + "/setup.exe", b + "/setup.1", b + "/files.1", loader))
assert len(exe) == len(ld) + len(s1) + len(f1) + 56, "length"
tail = exe[-56:]
assert tail[:16] == b"\x0eSELFEXTRACTING\x00", "marker"
a, z, m, n = struct.unpack("<4i", tail[16:32])
assert exe[:a] == ld and exe[a:z + 1] == s1 and exe[m:n + 1] == f1 and n + 1 == len(exe) - 56, "slices"
assert tail[32:] == bytes(24), "pad"
PY
}
build_main
# setup.1: the installer, then the pre-setup file; files.1 inflates to the sources.
list=$(python3 "$arcread" list "$C/build/setup.1")
mapfile -t names < <(awk -F'\t' 'NR>0 {print $0}' <<<"$list" | grep -oiE '(setupwiz\.exe|IDAPINST\.DLL)')
[[ ${names[*]} == "setupwiz.exe IDAPINST.DLL" ]] || fail "setup.1 lists: $list"
python3 "$arcread" check "$C/build/setup.1" >/dev/null || fail "setup.1 does not check"
rm -rf "$work/extract" && mkdir -p "$work/extract"
python3 "$arcread" extract "$C/build/files.1" "$work/extract" >/dev/null || fail "files.1 does not extract"
cmp -s "$work/extract/velkapp.exe" "$C/velk/programa/velkapp.exe" || fail "files.1: velkapp.exe differs"
for t in "$C"/velk/programa/dados/*.db; do
  cmp -s "$work/extract/$(basename "$t")" "$t" || fail "files.1: $(basename "$t") differs"
done

# ---- refused starts --------------------------------------------------------------------------
zov_run() {  # copies setupwiz into a new zov folder of %TEMP%; its Windows path
  local name=zov$((RANDOM % 9000 + 1000))
  mkdir -p "$temp_unix/$name"
  cp "$C/setup/setupwiz.exe" "$temp_unix/$name/setupwiz.exe"
  zov="$temp_dir\\$name"
  zov_unix="$temp_unix/$name"
}
zov_run
box_of "$zov\\setupwiz.exe" /x
[[ $box == "Invalid parameter </x>. Valid command line parameters are: -b (Build), -d (Debug), -f (Transfer to floppies), -e (Called by self-extractor), -r (After reboot)" ]] ||
  fail "/x: $box"
[[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "/x made HKLM\\SOFTWARE\\Quorvel"
# A failed run removes its own zov folder: each start gets a new one.
zov_run
box_of "$zov\\setupwiz.exe" -c
[[ $box == "The path of the loading program was not passed correctly."* ]] || fail "-c alone: $box"
head -c 500 /dev/urandom >"$C/build/notail.exe"
zov_run
box_of "$zov\\setupwiz.exe" -c '-enotail.exe' '-sC:\build'
[[ $box == "Could not read the extraction info from the archive file C:\\build\\notail.exe"* ]] || fail "no tail: $box"
[[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "a failed run left its record"

install_once() {
  zov_run
  : >"$C/windows/QvrlInstallOrder.txt"
  run_quietly "$zov\\setupwiz.exe" -c '-esetup.exe' '-sC:\build' || fail "the install ended with status $?"
}
if [[ $part == resume ]]; then
  # ---- a file in use, replaced at the restart -------------------------------------------------
  install_once
  holdopen=$(dirname "$setupwiz")/../tests/installer/holdopen.exe
  head -c 300000 /dev/urandom >"$C/velk/programa/velkapp.exe"
  new=$(sha "$C/velk/programa/velkapp.exe")
  build_main
  wine "$holdopen" "C:\\Program Files\\Marbeck\\VelkE 300 Pro\\velkapp.exe" >"$work/holdopen.out" 2>&1 &
  hold=$!
  # It says "holding" once the file is open.
  for ((i = 0; i < 300; i++)); do
    grep -q holding "$work/holdopen.out" && break
    kill -0 "$hold" 2>/dev/null || fail "holdopen ended: $(cat "$work/holdopen.out")"
    sleep 0.1
  done
  grep -q holding "$work/holdopen.out" || fail "holdopen did not hold velkapp.exe within 30 s"
  install_once
  [[ -e $dest/velkapp.1 ]] || fail "velkapp.1 was not written"
  unfinished=$(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel\Install\Install0\Unfinished')
  grep -q '=' <<<"$unfinished" || fail "Install0\\Unfinished holds no entry"
  want="\"$zov\\setupwiz.exe\" -r \"-esetup.exe\" \"-sC:\\build\" -c"
  run_once=$(reg_export 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\RunOnce')
  # regedit writes a backslash and a double quote each behind a backslash.
  escaped=${want//\\/\\\\}
  escaped=${escaped//\"/\\\"}
  grep -qF "\"QuorvelUnfinished\"=\"$escaped\"" <<<"$run_once" || fail "RunOnce: $run_once"
  kill "$hold" 2>/dev/null || true
  wait "$hold" 2>/dev/null || true
  wine wineboot -r >/dev/null 2>&1
  for ((i = 0; i < 300; i++)); do [[ -d $zov_unix ]] || break; sleep 0.1; done
  [[ $(sha "$dest/velkapp.exe") == "$new" ]] || fail "velkapp.exe was not replaced at the restart"
  [[ ! -e $dest/velkapp.1 ]] || fail "velkapp.1 is still there"
  [[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "the record survived the resume"
  ! grep -q QuorvelUnfinished <<<"$(reg_export 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\RunOnce')" ||
    fail "the RunOnce value survived"
  [[ ! -d $zov_unix ]] || fail "the zov folder was not removed after the resume"
  echo "setup resume e2e: ok"
  exit 0
fi

# ---- the install, by the built setup.exe -------------------------------------------------------
# The loader unpacks setupwiz into a new zov folder of %TEMP%, starts it and
# ends; setupwiz installs and its cleanup batch removes that folder.
zovs() { find "$temp_unix" -maxdepth 1 -type d -name 'zov*' -printf '%f\n' | sort; }
before=$(zovs)
: >"$C/windows/QvrlInstallOrder.txt"
wine 'C:\build\setup.exe' '*QUIET' >/dev/null 2>&1 &
loader=$!
# The folder is watched for while the loader runs: setupwiz may be quick.
chain_zov=
for ((i = 0; i < 600; i++)); do
  chain_zov=$(comm -13 <(echo "$before") <(zovs) | head -1)
  [[ -z $chain_zov ]] && kill -0 "$loader" 2>/dev/null || break
  sleep 0.05
done
[[ -n $chain_zov ]] || chain_zov=$(comm -13 <(echo "$before") <(zovs) | head -1)
status=0
wait_exit "$loader" || status=$?
((status == 0)) || fail "setup.exe *QUIET ended with status $status"
[[ -n $chain_zov ]] || fail "setup.exe made no zov folder in %TEMP%"
[[ $chain_zov =~ ^zov[0-9A-F]{1,4}$ ]] || fail "the loader's folder is named $chain_zov"
# setupwiz runs on after the loader; once it has ended, its cleanup removes
# the folder within 30 s.
for ((i = 0; i < 600; i++)); do
  pgrep -f "$chain_zov.setupwiz\.exe" >/dev/null || break
  if ((i % 10 == 9)); then
    out=$(probe_box) || fail "the probe's answer on the box could not be read"
    [[ $out == open* ]] && { wine "$probe" setupwiz.exe boxpress ok >/dev/null 2>&1 || true; fail "box: $(cut -f4 <<<"$out")"; }
  fi
  sleep 0.1
done
((i < 600)) || fail "setupwiz started by setup.exe did not end within 60 s"
for ((i = 0; i < 300; i++)); do [[ -d $temp_unix/$chain_zov ]] || break; sleep 0.1; done
[[ ! -d $temp_unix/$chain_zov ]] || fail "the zov folder $chain_zov is still there 30 s after setupwiz ended"
cmp -s "$dest/velkapp.exe" "$C/velk/programa/velkapp.exe" || fail "velkapp.exe differs"
cmp -s "$dest/velk.ini" "$C/velk/programa/velk.ini" || fail "velk.ini differs"
for t in "$C"/velk/programa/dados/*.db; do
  cmp -s "$dest/Dados/$(basename "$t")" "$t" || fail "Dados/$(basename "$t") differs"
done
head -1 "$C/windows/QvrlInstallOrder.txt" | tr -d '\r' | grep -qx "FILECONTAINER: TInstall component" ||
  fail "the trace starts: $(head -1 "$C/windows/QvrlInstallOrder.txt")"
[[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "HKLM\\SOFTWARE\\Quorvel is still there"
# The uninstall record lists exactly the installed files, each once.
uninstall_files() {
  reg_export 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall' |
    python3 -c '
import sys
key = r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velk Eletrônica Pro\Files]"
section, values = None, {}
for line in sys.stdin.read().split("\n"):
    if line.startswith("["):
        section = line
    elif section is not None and section.lower() == key.lower() and "=" in line:
        name, value = line.split("=", 1)
        values[name.strip("\"")] = value.strip("\"").replace("\\\\", "\\")
n = int(values.pop("Entries", "-1"))
assert sorted(values) == sorted(f"File{i}" for i in range(1, n + 1)), values
print("\n".join(values.values()))
'
}
installed_files() {  # the tree under dest as Windows paths, and the Start-menu links
  # (uninstall.exe is the uninstall entry itself, not one of its files)
  {
    (cd "$dest" && find . -type f ! -path ./uninstall.exe | sed 's|^\./||; s|/|\\|g' |
      sed 's|^|C:\\Program Files\\Marbeck\\VelkE 300 Pro\\|')
    local menu
    menu=$(find "$C" -type d -path '*Programs/Velk Eletrônica Pro' | head -1)
    [[ -n $menu ]] && (cd "$menu" && ls | sed "s|^|$(winepath -w "$menu" 2>/dev/null | sed 's/\\/\\\\/g')\\\\|")
  } | sort -f
}
check_uninstall_files() {
  local want got
  want=$(installed_files)
  got=$(uninstall_files | sort -f) || fail "the uninstall list of files can't be read"
  [[ $got == "$want" ]] || fail "the uninstall list of files: $got; installed: $want"
}
check_uninstall_files

# ---- a reinstall keeps the user's tables -----------------------------------------------------
declare -A kept
for t in Reparos Estoque OS ds; do
  sqlite3 "$dest/Dados/$t.db" "PRAGMA user_version = 7;"
  kept[$t]=$(sha "$dest/Dados/$t.db")
done
touch -d '2001-01-01 00:00:00' "$dest/Dados/Transistores.db"
sqlite3 "$dest/Dados/Transistores.db" "PRAGMA user_version = 3;"
install_once
for t in Reparos Estoque OS ds; do
  [[ $(sha "$dest/Dados/$t.db") == "${kept[$t]}" ]] || fail "the reinstall replaced $t.db"
done
cmp -s "$dest/Dados/Transistores.db" "$C/velk/programa/dados/Transistores.db" || fail "Transistores.db was not replaced"
check_uninstall_files  # each path still once

# ---- an unfinished list that can't be read ------------------------------------------------------
zov_run
touch -d '2024-05-06 07:08:10' "$zov_unix/setupwiz.exe"
size=$(stat -c %s "$zov_unix/setupwiz.exe")
python3 - "$work/record.reg" "$size" <<'PY'
import struct, sys, datetime
days = (datetime.datetime(2024, 5, 6, 7, 8, 10) - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
hexed = ",".join(f"{b:02x}" for b in struct.pack("<d", days))
key = r"HKEY_LOCAL_MACHINE\Software\Quorvel\Install\Install0"
text = (f'REGEDIT4\r\n\r\n[{key}]\r\n"Path"="x"\r\n"CreationDate"=hex:{hexed}\r\n'
        f'"Size"=dword:{int(sys.argv[2]):08x}\r\n\r\n[{key}\\Unfinished]\r\n"x"="abc"\r\n')
open(sys.argv[1], "w", newline="").write(text)
PY
wine regedit /S "$(winepath -w "$work/record.reg")" >/dev/null 2>&1
box_of "$zov\\setupwiz.exe" -r '-sC:\build'
[[ $box == "There is an invalid entry for the unfinished install list x;abc" ]] || fail "-r: $box"
wine reg delete 'HKLM\Software\Quorvel' /f >/dev/null 2>&1 || true

# ---- floppies ---------------------------------------------------------------------------------------
rm -rf "$work/floppy" && mkdir -p "$work/floppy"
ln -sfn "$work/floppy" "$prefix/dosdevices/a:"
zov_run
run_quietly "$zov\\setupwiz.exe" -f '-esetup.exe' '-sC:\build' || fail "the floppy transfer ended with status $?"
python3 - "$C/build/setup.exe" "$work/floppy" <<'PY' || fail "a:\\setup.exe or a:\\setup.1 differ from the setup file's parts"
import struct, sys
exe = open(sys.argv[1], "rb").read()
a, z = struct.unpack("<2i", exe[-40:-32])
assert open(sys.argv[2] + "/setup.exe", "rb").read() == exe[:a]
assert open(sys.argv[2] + "/setup.1", "rb").read() == exe[a:z + 1]
PY
python3 "$arcread" check "$work/floppy/files.1" --disks >/dev/null || fail "a:\\files.1 is not a disk set"
rm -rf "$work/extract" && mkdir -p "$work/extract"
python3 "$arcread" extract "$work/floppy/files.1" "$work/extract" >/dev/null || fail "a:\\files.1 does not extract"
cmp -s "$work/extract/velkapp.exe" "$C/velk/programa/velkapp.exe" || fail "a:\\files.1: velkapp.exe differs"
echo "setup e2e: ok"
