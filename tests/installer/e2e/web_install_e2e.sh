#!/usr/bin/env bash
# web_install_e2e.sh WORK SETUPWIZ_TEST LOADER VELKPROBE DADOS SHIP SERVED
# The web installation (setupwiz-test, VELK_SETUP_VARIANT=web) in a Wine
# prefix of its own (made once under WORK): `-b` writes every archive and
# the remote file list under C:\build\127.0.0.1\velkweb, which goes to the
# test HTTP server's folder SERVED/www/velkweb; setup.exe then installs
# through the wizard's pages, downloading each archive. One picture archive
# is sent slowly, and while it comes the copy form is read through the
# probe (the download's name, its progress rising, the transfer picture)
# and the install record through regedit (a downloaded archive recorded as
# a LocalFile, the file there). After "Terminar": the downloads and
# the record are gone and the program folder equals its sources.
set -euo pipefail
work=$1 setupwiz=$2 loader=$3 probe=$4 dados=$5 ship=$6 served=$7
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/tools/env.sh"
source "$(dirname "$0")/kit_layout.sh"
source "$(dirname "$0")/install_run.sh"
own_prefix headless
export VELK_PROBE=1 VELK_SETUP_VARIANT=web
unset VELK_REBOOT_ANSWER
www=$served/www/velkweb
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$www"' EXIT
[[ -f $served/ready ]] || fail "the test servers are not running ($served/ready is missing)"

dest="$C/Program Files/Marbeck/VelkE 300 Pro"
clean_machine "$C"
kit_layout "$C" "$loader" "$setupwiz"
src=$C/velk/programa
program_stand_in "$C" "$ship" "$dados"
# The pictures' archive, the last but one to come, large enough to be
# watched while it comes.
head -c 120000 /dev/urandom >"$src/Help/Imagens/tab1.jpg"

# ---- the build, served ---------------------------------------------------------------------
wine 'C:\setup\setupwiz.exe' -b >/dev/null 2>&1 || fail "the build ended with status $?"
built=$C/build/127.0.0.1/velkweb
[[ -s $built/filelist.lst ]] || fail "the build wrote no remote file list under $built"
rm -rf "$www" && mkdir -p "$www"
cp "$built"/* "$www/"
slow=Directory4.1
[[ -s $www/$slow ]] || fail "the build wrote no $slow: $(ls "$built" | tr '\n' ' ')"
echo 400 >"$www/$slow.slow"

# ---- the install, through the pages ------------------------------------------------------------
temp_unix=$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')")
# Downloads an earlier, stopped run left behind.
rm -f "$temp_unix"/bat*
wine 'C:\build\setup.exe' >"$work/install.err" 2>&1 &
pid=$!
for form in WelcomeForm LicenseForm ReadmeForm; do click "$form.ProceedBtn"; done
# The copy form while the slow archive comes.
for ((i = 0; i < 300; i++)); do
  [[ $(answer setupwiz.exe get CopyFileForm.lblCopyingFile text) == "$slow" ]] && break
  ((i % 10 == 9)) && no_box
  sleep 0.1
done
((i < 300)) || fail "the copy form never named $slow (it shows \"$(answer setupwiz.exe get CopyFileForm.lblCopyingFile text)\")"
[[ $(p get CopyFileForm.TransferBitmap visible) == 1 ]] || fail "the copy form hides its transfer picture while downloading"
# The file's progress, read until it has risen within the file (or has ended,
# or the copy form has gone on to another file, which fails below). It reads
# 0 until the file's first block has come.
positions=()
for ((i = 0; i < 300; i++)); do
  position=$(p get CopyFileForm.ProgressBar1 position)
  [[ $position =~ ^[0-9]+$ ]] || fail "the copy form's progress reads \"$position\""
  if ((position > 0)); then
    ((${#positions[@]} > 0 && positions[-1] == position)) || positions+=("$position")
    ((position >= 100 || ${#positions[@]} >= 2)) && break
  fi
  [[ $(p get CopyFileForm.lblCopyingFile text) == "$slow" ]] || break
  sleep 0.1
done
# The record, meanwhile: the archive downloaded before this one, as its
# container's LocalFile (an installed container's download goes at once).
record=$(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel\Install')
values=$(reg_values LocalFile <<<"$record") || fail "the record's LocalFile values can't be read"
local_files=()
[[ -z $values ]] || mapfile -t local_files <<<"$values"
((${#local_files[@]} >= 1)) || fail "LocalFile while downloading $slow: ${local_files[*]:-none}; record: $record"
for f in "${local_files[@]}"; do
  [[ -f $(winepath -u "$f") ]] || fail "the recorded LocalFile $f is not there"
done
# The progress rises within the file, below its end.
((${#positions[@]} >= 2 && positions[0] < positions[-1] && positions[-1] < 100)) ||
  fail "the file progress read ${positions[*]} while $slow came"

wait_visible GoodInstallForm.FinishBtn
[[ $(p get BaseFormContainer text) == "Instalação terminada" ]] || fail "the last page is \"$(p get BaseFormContainer text)\""
click GoodInstallForm.FinishBtn
wait_setupwiz_exit
wait "$pid" || fail "setup.exe ended with status $?"
! grep -a "Unhandled" "$work/install.err" || fail "setupwiz crashed"

# ---- after the good end -------------------------------------------------------------------------
for f in "${local_files[@]}"; do
  [[ ! -e $(winepath -u "$f") ]] || fail "the download $f is still there"
done
[[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "the install record is still there"
left=$(find "$temp_unix" -maxdepth 1 -name 'bat*' | tr '\n' ' ')
[[ -z $left ]] || fail "downloads left in %TEMP%: $left"
check_program_tree "$dest" "$src"
echo "web install e2e: ok (file progress ${positions[*]}, ${#local_files[@]} downloads recorded)"
