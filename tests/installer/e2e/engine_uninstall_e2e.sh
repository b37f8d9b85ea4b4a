#!/usr/bin/env bash
# engine_uninstall_e2e.sh WORK SETUPWIZ_TEST LOADER VELKPROBE DADOS SHIP IDAPINST UNINSTALL ENGINES
# The database engine in the workbench's installation (setupwiz-test,
# VELK_SETUP_VARIANT=engine), then our uninstaller, in a Wine prefix of its
# own (made once under WORK). The engine's libraries are the tiny ones with
# version resources built beside the tests (ENGINES/engine_50/idapi32.dll
# under each library's name); another program's older idapi32.dll (4.0,
# counted once) is already in the engine folder. The kit holds our
# IDAPINST.DLL and uninstall.exe. After the install: the program folder, the
# engine folder, the engine's keys, the library's calls in its log, the
# shared counts and the uninstall record. Then uninstall.exe, as its link
# starts it: every recorded file, link and key goes, but the user's tables;
# the shared counts drop and the library another program counts stays; no
# empty folder is left.
set -euo pipefail
work=$1 setupwiz=$2 loader=$3 probe=$4 dados=$5 ship=$6 idapinst=$7 uninstaller=$8 engines=$9
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/tools/env.sh"
source "$(dirname "$0")/kit_layout.sh"
source "$(dirname "$0")/install_run.sh"
own_prefix headless
export VELK_PROBE=1 VELK_SETUP_VARIANT=engine VELK_REBOOT_ANSWER=No
export VELK_IDAPINST_LOG='C:\idapinst.log'
unset VELK_IDAPINST_MERGE
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

product='Velk Eletrônica Pro'
dest="$C/Program Files/Marbeck/VelkE 300 Pro"
engine_unix="$C/Program Files/Borland/Common Files/BDE"
engine='C:\Program Files\Borland\Common Files\BDE'
libraries=(IDAPI32.DLL BLW32.DLL IDDR32.DLL IDBAT32.DLL IDR20009.DLL IDPDX32.DLL IDSQL32.DLL IDQBE32.DLL)
locales=(USA.BLL EUROPE.BLL OTHER.BLL CHARSET.BLL CEEUROPE.BLL FAREAST.BLL JAPAN.BLL)
shared_key='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
clean_machine "$C"
rm -f "$C/idapinst.log"
kit_layout "$C" "$loader" "$setupwiz" "$uninstaller"
cp "$idapinst" "$C/kit/IDAPINST.DLL"
src=$C/velk/programa
head -c 200000 /dev/urandom >"$src/velkapp.exe"
cp "$ship/velk.ini" "$src/velk.ini"
cp "$dados"/*.db "$src/dados/"
mkdir -p "$src/bde"
for f in "${libraries[@]}"; do cp "$engines/engine_50/idapi32.dll" "$src/bde/$f"; done
for f in "${locales[@]}"; do head -c 900 /dev/urandom >"$src/bde/$f"; done
printf '[configuracao do motor]\r\n' >"$src/bde/idapi32_40.cnf"
# Another program's engine library, older, counted once.
mkdir -p "$engine_unix"
cp "$engines/engine_40/idapi32.dll" "$engine_unix/IDAPI32.DLL"
wine reg add "$shared_key" /v "$engine\\IDAPI32.DLL" /t REG_DWORD /d 1 /f >/dev/null 2>&1

# ---- the build and the install ----------------------------------------------------------------
wine 'C:\setup\setupwiz.exe' -b >/dev/null 2>&1 || fail "the build ended with status $?"
[[ -s $C/build/setup.exe ]] || fail "the build wrote no setup.exe"
# As the loader leaves it: setupwiz and the pre-setup library in a zov
# folder of %TEMP%, started with the setup file and its folder.
temp_dir=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
zov_unix=$(winepath -u "$temp_dir")/zov4242
rm -rf "$zov_unix" && mkdir -p "$zov_unix"
cp "$C/setup/setupwiz.exe" "$C/kit/IDAPINST.DLL" "$zov_unix/"
wine "$temp_dir\\zov4242\\setupwiz.exe" -c '-esetup.exe' '-sC:\build' >"$work/install.err" 2>&1 &
pid=$!
for ((i = 0; i < 900; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  ((i % 10 == 9)) && no_box
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "setupwiz did not end within 90 s"
wait "$pid" || fail "the install ended with status $?"

# ---- what the install left ----------------------------------------------------------------------
check_program_tree "$dest" "$src"
for f in "${libraries[@]}" "${locales[@]}"; do
  cmp -s "$engine_unix/$f" "$src/bde/$f" || fail "the engine's $f differs from its source"
done
# The shipped configuration was merged into idapi32.cfg, so it went.
[[ ! -e $engine_unix/idapi32.cnf ]] || fail "idapi32.cnf is still there after the merge"
cmp -s "$engine_unix/idapi32.cfg" "$src/bde/idapi32_40.cnf" || fail "idapi32.cfg is not the merged configuration"
keys=$(reg_export 'HKEY_LOCAL_MACHINE\Software\Borland')
upper='C:\\PROGRAM FILES\\BORLAND\\COMMON FILES\\BDE'
esc=${engine//\\/\\\\}
want=("\"DLLPATH\"=\"$upper\"" "\"CONFIGFILE01\"=\"$esc\\\\idapi32.cfg\"" '"RESOURCE"="0009"'
  '"SAVECONFIG"="WIN32"' "\"BLAPIPATH\"=\"$upper\"")
# Paths compare as Windows compares them, without regard to case: the
# engine's folder is read back from DLLPATH, which is written upper case.
for line in "${want[@]}"; do grep -qixF "$line" <<<"$keys" || fail "the engine's keys lack $line: $keys"; done
# Each locale library once, numbered from 1.
locale_values=$(grep -iE '^"LOCALE_LIB[0-9]+"=' <<<"$keys" | sort -V | tr '[:lower:]' '[:upper:]')
expected_locales=$(for ((n = 0; n < ${#locales[@]}; n++)); do echo "\"LOCALE_LIB$((n + 1))\""; done)
[[ $(cut -d= -f1 <<<"$locale_values") == "$expected_locales" ]] || fail "the locale libraries are numbered: $locale_values"
[[ $(cut -d= -f2 <<<"$locale_values" | sort) == "$(for f in "${locales[@]}"; do echo "\"${esc^^}\\\\$f\""; done | sort)" ]] ||
  fail "the locale libraries: $locale_values"
log=$(tr -d '\r' <"$C/idapinst.log")
expected_log="IntlConfig($engine\\idapi32.cnf,0,0009)
MergeCfg($engine\\idapi32.cnf,***,$engine\\idapi32.cfg,1,0,0009)
IncrementIDAPIUseCount"
[[ ${log^^} == "${expected_log^^}" ]] || fail "the engine installer library was called: $log"
shared=$(reg_export 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDLLs')
grep -qixF "\"$esc\\\\IDAPI32.DLL\"=dword:00000002" <<<"$shared" || fail "IDAPI32.DLL's count: $shared"
grep -qixF "\"$esc\\\\IDPDX32.DLL\"=dword:00000001" <<<"$shared" || fail "IDPDX32.DLL's count: $shared"
record=$(reg_export "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product")
grep -qiF "$esc\\\\IDQBE32.DLL\"" <<<"$record" || fail "the uninstall record lists no engine file: $record"
grep -A2 '\\BDE\]' <<<"$record" | grep -qxF '"Entries"="1"' || fail "BDE\\Entries: $record"
menu=$(find "$C" -type d -path '*Programs/Velk Eletrônica Pro' | head -1)
[[ -n $menu && $(ls "$menu" | wc -l) == 3 ]] || fail "the Start-menu folder holds: $(ls "$menu" 2>/dev/null | tr '\n' '|')"

# ---- the uninstaller, as its link starts it (the product's name quoted), confirmed ----------------
# (Wine quotes an argument with blanks: the command line reads
# /y "Velk Eletrônica Pro", as the link's arguments do.)
wine "C:\\Program Files\\Marbeck\\VelkE 300 Pro\\uninstall.exe" /y "$product" >/dev/null 2>&1 ||
  fail "uninstall.exe ended with status $?"
# Only the user's tables stay, and uninstall.exe itself (it is the entry,
# not one of its files, and it is running).
mapfile -t user_tables < <(cd "$src/dados" && ls | grep -ixE '(reparos|estoque|os|ds)\.db')
((${#user_tables[@]} == 4)) || fail "the user's tables among the sources: ${user_tables[*]}"
expected=$( (printf './VelkE 300 Pro/Dados/%s\n' "${user_tables[@]}"; echo './VelkE 300 Pro/uninstall.exe') | sort)
left=$(cd "$C/Program Files/Marbeck" && find . -type f | sort)
[[ $left == "$expected" ]] || fail "after the uninstall the program folder holds: $(tr '\n' ' ' <<<"$left")"
for t in "${user_tables[@]}"; do
  cmp -s "$dest/Dados/$t" "$src/dados/$t" || fail "the uninstall touched the user's table $t"
done
[[ ! -e $menu ]] || fail "the Start-menu folder is still there: $(ls "$menu" | tr '\n' '|')"
left=$(cd "$engine_unix" && ls | LC_ALL=C sort | tr '\n' ' ')
[[ $left == "IDAPI32.DLL idapi32.cfg " ]] || fail "after the uninstall the engine folder holds: $left"
empty=$(find "$C/Program Files/Marbeck" "$C/Program Files/Borland" -type d -empty)
[[ -z $empty ]] || fail "empty folders left: $empty"
shared=$(reg_export 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDLLs')
grep -qixF "\"$esc\\\\IDAPI32.DLL\"=dword:00000001" <<<"$shared" || fail "IDAPI32.DLL's count after: $shared"
! grep -qi 'IDPDX32' <<<"$shared" || fail "IDPDX32.DLL is still counted: $shared"
[[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Marbeck\Velk Eletrônica Pro\3.00') ]] || fail "the product key is still there"
[[ -z $(reg_export "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product") ]] ||
  fail "the uninstall record is still there"
echo "engine and uninstall e2e: ok"
