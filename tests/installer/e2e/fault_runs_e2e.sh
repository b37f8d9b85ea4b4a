#!/usr/bin/env bash
# fault_runs_e2e.sh WORK SETUPWIZ_TEST LOADER VELKPROBE DADOS SHIP
# First installs that end badly, on a clean machine (a Wine prefix of its
# own under WORK), each driven through the wizard's pages: a cancel after the
# first file, in the middle and after the last (setupwiz-test's
# VELK_SETUP_STOP, as the copy form's Cancel does), a full disk (a small tmpfs
# over the product's parent folder), a read-only destination (that folder
# immutable), a read-only program folder, a run killed in the copy (taken
# back by the next run), setup.exe started twice, and a damaged download (the
# installer inside setup.exe spoiled, through the loader). Each must leave the
# files, the registry, the links, the install record and %TEMP% as they were
# before it, end on one page, "Instalação Incompleta", with the cause shown
# before it; each prints what the user saw.
set -euo pipefail
work=$1 setupwiz=$2 loader=$3 probe=$4 dados=$5 ship=$6
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/tools/env.sh"
source "$(dirname "$0")/kit_layout.sh"
source "$(dirname "$0")/install_run.sh"
own_prefix headless
export VELK_PROBE=1
unset VELK_REBOOT_ANSWER
parent="$C/Program Files/Marbeck"
# The faults are taken off the machine whatever happens to the script.
undo_faults() {
  chattr -i "$parent/VelkE 300 Pro/Biblioteca" 2>/dev/null || true
  chattr -i "$parent" 2>/dev/null || true
  mountpoint -q "$parent" 2>/dev/null && umount "$parent"
  return 0
}
trap 'undo_faults; wineserver -k >/dev/null 2>&1 || true' EXIT
undo_faults

clean_machine "$C"
kit_layout "$C" "$loader" "$setupwiz"
program_stand_in "$C" "$ship" "$dados"
wine 'C:\setup\setupwiz.exe' -b >/dev/null 2>&1 || fail "the build ended with status $?"
temp_dir=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
temp_unix=$(winepath -u "$temp_dir")
rm -rf "${temp_unix:?}"/zov*
mkdir -p "$parent"

# What a run may change: the program files, the Start-menu folder, %TEMP%
# and the keys the installation writes (the install record among them).
machine() {
  (cd "$C/Program Files" && find . \( -type f -printf '%p %s\n' \) -o -printf '%p/\n' | sort)
  find "$C/users" "$C/ProgramData" -ipath '*Velk Eletr*' 2>/dev/null | sort
  (cd "$temp_unix" && find . -printf '%p\n' | sort)
  local key exported
  for key in 'HKEY_LOCAL_MACHINE\Software\Marbeck' 'HKEY_LOCAL_MACHINE\Software\Quorvel' \
    'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velk Eletrônica Pro' \
    'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\RunOnce' \
    'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'; do
    echo "[$key]"
    # An absent key exports as nothing; a failed export ends the test.
    exported=$(reg_export "$key") || fail "the export of $key failed"
    sed '/^Windows Registry Editor/d' <<<"$exported"
  done
}
# The text of the first box whose text starts with PREFIX, read from Wine's
# trace of window texts in FILE (WINEDEBUG=+win) once it shows or PID ends
# (30 s at most); empty when none showed. Wine writes other than ASCII as \xxxx.
traced_box() {
  local prefix=$1 file=$2 pid=$3 i
  for ((i = 0; i < 300; i++)); do
    grep -aq "set_window_text L\"$prefix" "$file" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  python3 - "$prefix" "$file" <<'PY'
import re, sys
mark = 'set_window_text L"' + sys.argv[1]
with open(sys.argv[2], encoding="latin-1") as trace:
    for line in trace:
        at = line.find(mark)
        if at >= 0:
            text = line[at + len('set_window_text L"'):].rstrip().rstrip('"')
            print(re.sub(r"\\([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), text))
            break
PY
}
before=$(machine)
# Waits (30 s) for the machine to be as before: setupwiz's cleanup batch
# removes its zov folder after it has ended.
as_before() {
  local i now
  for ((i = 0; i < 60; i++)); do
    now=$(machine)
    [[ $now == "$before" ]] && return
    sleep 0.5
  done
  fail "$1 left: $(diff <(echo "$before") <(echo "$now") | grep '^[<>]' | tr '\n' ' ')"
}
# Starts setupwiz as the loader does (a new zov folder of %TEMP%), goes
# through its first pages and waits for its end, reading and answering each
# box it shows and each closing page; sets status, boxes (their texts) and
# pages (the closing pages' captions, in the order seen).
start_setupwiz() {
  zov=zov$((RANDOM % 9000 + 1000))
  mkdir -p "$temp_unix/$zov"
  # Its date kept, as the loader sets it from the archive: each run finds
  # the one install record of this installer.
  cp -p "$C/setup/setupwiz.exe" "$temp_unix/$zov/setupwiz.exe"
  wine "$temp_dir\\$zov\\setupwiz.exe" -c '-esetup.exe' '-sC:\build' >"${1:-/dev/null}" 2>&1 &
  pid=$!
}
run_setupwiz() {
  local i j out form caption
  start_setupwiz
  for form in WelcomeForm LicenseForm ReadmeForm; do click "$form.ProceedBtn"; done
  boxes= pages= seen=
  for ((i = 0; i < 600; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    out=$(answer setupwiz.exe box)
    if [[ $out == open* ]]; then
      boxes+="[$(cut -f4 <<<"$out")]"
      seen+="box "
      wine "$probe" setupwiz.exe boxpress ok >/dev/null 2>&1 || true
      continue
    fi
    for form in BadInstallForm GoodInstallForm; do
      [[ $(answer setupwiz.exe get "$form.FinishBtn" visible) == 1 ]] || continue
      caption=$(answer setupwiz.exe get BaseFormContainer text)
      pages+="[$caption]"
      seen+="page "
      wine "$probe" setupwiz.exe click "$form.FinishBtn" >/dev/null 2>&1 || true
      # The page is gone before the next look, so one page counts once.
      for ((j = 0; j < 100; j++)); do
        [[ $(answer setupwiz.exe get BaseFormContainer text) == "$caption" ]] || break
        sleep 0.1
      done
    done
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "setupwiz did not end within its time"
  status=0
  wait "$pid" || status=$?
}
# A fault case: the run ends badly and leaves the machine as before.
fault() {
  local what=$1
  run_setupwiz
  ((status != 0)) || fail "$what: the run ended with status 0"
  # One ending, the failure page, and the cause (if any) before it.
  [[ $pages == "[Instalação Incompleta]" ]] || fail "$what: the closing pages were ${pages:-none}"
  [[ -z $boxes || $seen == "box page " ]] || fail "$what: the cause came after the page ($seen)"
  as_before "$what"
  echo "$what: status $status; the user saw: ${boxes:-no box} then the page $pages"
}

for at in 1 20 last; do VELK_SETUP_STOP=cancel:$at fault "cancel after file $at"; done

mount -t tmpfs -o size=256k velkfull "$parent" || fail "could not mount the small tmpfs"
fault "full disk"
[[ $boxes == *"espaço"* ]] || fail "full disk: the user was not told the disk is full: $boxes"
umount "$parent"

chattr +i "$parent" || fail "could not make $parent immutable"
fault "read-only destination"
[[ $boxes == *"VelkE 300 Pro\\"*"pasta não pôde ser criada"* ]] ||
  fail "read-only destination: the box names no file or no reason: $boxes"
chattr -i "$parent"

# The program folder there already, its first file's folder read-only: that
# file can't be made, and the box says why (the system's reason, read where
# the call failed).
# (Its first file goes to Biblioteca.)
library="$parent/VelkE 300 Pro/Biblioteca"
mkdir -p "$library"
chattr +i "$library" || fail "could not make $library immutable"
before=$(machine)
fault "read-only program folder"
chattr -i "$library"
[[ $boxes == *"Biblioteca\\leiame.rtf: "*"somente leitura"* ]] ||
  fail "read-only program folder: the box names no file or no reason: $boxes"
rm -r "$parent/VelkE 300 Pro"
before=$(machine)

# A killed run leaves its files and note; the next run (cancelled) takes both back.
VELK_SETUP_STOP=kill:20 run_setupwiz
((status == 9)) || fail "the killed run ended with status $status"
[[ -d $parent/VelkE\ 300\ Pro ]] || fail "the killed run made nothing"
[[ -n $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "the killed run left no record"
VELK_SETUP_STOP=cancel:1 fault "the run after a killed one"

# setup.exe started twice: while the first run waits on its welcome page,
# the second ends at once with its box (read from Wine's trace of the window
# texts: the probe answers for the first) and takes nothing of the first's.
start_setupwiz
first=$pid
wait_visible WelcomeForm.ProceedBtn
VELK_PROBE= WINEDEBUG=-all,+win start_setupwiz "$work/second.err"
box=$(traced_box Outra "$work/second.err" "$pid")
kill "$pid" 2>/dev/null || true  # it waits on its box
wait "$pid" 2>/dev/null || true
[[ $box == "Outra instala"*"em andamento"* ]] ||
  fail "two runs at once: the second run showed no refusal: ${box:-none}"
rm -rf "${temp_unix:?}/$zov"
[[ $(answer setupwiz.exe get BaseFormContainer text) == "Bem vindo!" ]] || fail "the first run did not stay on its page"
wine "$probe" setupwiz.exe click WelcomeForm.CancelBtn >/dev/null 2>&1 || fail "could not cancel the first run"
wait_visible BadInstallForm.FinishBtn
wine "$probe" setupwiz.exe click BadInstallForm.FinishBtn >/dev/null 2>&1 || fail "could not end the first run"
status=0
wait "$first" || status=$?
((status == 2)) || fail "the first run, cancelled, ended with status $status"
as_before "two runs at once"
echo "two runs at once: the second one's box: $box"

# A damaged download: bytes of the installer inside setup.exe spoiled; the
# loader's checked unpacking refuses it and takes back its zov folder. Its
# box's text is read from Wine's trace of the window texts set, as the
# loader has no probe.
cp "$C/build/setup.exe" "$C/build/bad.exe"
at=$(($(stat -c %s "$C/kit/QuorvelLoadProgram.exe") + $(stat -c %s "$C/build/setup.1") / 2))
head -c 4000 /dev/urandom | dd of="$C/build/bad.exe" bs=1 seek="$at" conv=notrunc status=none
before=$(machine)
WINEDEBUG=-all,+win wine 'C:\build\bad.exe' >"$work/loader.out" 2>"$work/loader.err" &
pid=$!
box=$(traced_box Carregador "$work/loader.err" "$pid")
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[[ $box == *danificado* ]] || fail "damaged download: the loader's box: ${box:-none}"
as_before "damaged download"
echo "damaged download: the user saw: $box"
echo "fault runs e2e: ok"
