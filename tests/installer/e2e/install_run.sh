# shellcheck shell=bash
# Sourced by the install scripts that run setupwiz (or setupwiz-test) in a
# prefix of their own: failing, the registry read through regedit, setupwiz
# driven through the probe, and the program folder compared with its
# sources. Expects $work, $probe and the prefix's Wine environment.
fail() { echo "FAIL: $*" >&2; exit 1; }
utf8() { iconv -f CP1252 -t UTF-8 | tr -d '\r'; }
# The probe's answer from setupwiz, as UTF-8.
p() { wine "$probe" setupwiz.exe "$@" 2>/dev/null | utf8; }
# Waits until the named control is visible (up to 30 s).
wait_visible() {
  local i
  for ((i = 0; i < 150; i++)); do
    [[ $(p get "$1" visible || true) == 1 ]] && return
    sleep 0.2
  done
  fail "$1 did not show"
}
click() { wait_visible "$1"; wine "$probe" setupwiz.exe click "$1" >/dev/null 2>&1 || fail "could not click $1"; }
# setupwiz's own end: the loader that started it may end first.
wait_setupwiz_exit() {
  local i
  for ((i = 0; i < 600; i++)); do
    wine "$probe" setupwiz.exe ping >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "setupwiz did not end within 60 s"
}
# A box setupwiz shows instead of going on fails the test with its text.
no_box() {
  local out
  out=$(wine "$probe" setupwiz.exe box 2>/dev/null | utf8) || return 0
  [[ $out == open* ]] || return 0
  wine "$probe" setupwiz.exe boxpress ok >/dev/null 2>&1 || true
  fail "box: $(cut -f4 <<<"$out")"
}
# regedit's export of a key as UTF-8 ("" when the key is missing).
reg_export() {
  local out=$work/export.reg
  rm -f "$out"
  wine regedit /E "$(winepath -w "$out")" "$1" >/dev/null 2>&1 || true
  [[ -s $out ]] || return 0
  iconv -f UTF-16LE -t UTF-8 "$out" | tr -d '\r' || fail "the export of $1 can't be decoded"
}
# The values named NAME anywhere in an export, unquoted, one a line.
reg_values() {
  grep -i "^\"$1\"=\"" | sed 's/^"[^"]*"="//; s/"$//; s/\\\\/\\/g' || true
}
# The program folder holds exactly the sources under the configuration's
# names (the tables under Dados, the library text under Biblioteca) and
# uninstall.exe from the kit, each file equal to its input.
check_program_tree() {
  local dest=$1 src=$2 kit=$3 expected actual f
  expected=$( (cd "$src" && find . -type f ! -path './bde/*' | sed 's|^\./dados/|./Dados/|; s|^\./biblioteca/|./Biblioteca/|'
    echo ./uninstall.exe) | sort)
  actual=$(cd "$dest" && find . -type f | sort)
  [[ $actual == "$expected" ]] || fail "the program folder holds: $(diff <(echo "$expected") <(echo "$actual") | tr '\n' ' ')"
  while read -r f; do
    case $f in
      ./uninstall.exe) cmp -s "$dest/$f" "$kit/uninstall.exe" || fail "uninstall.exe differs" ;;
      ./Dados/*) cmp -s "$dest/$f" "$src/dados/${f#./Dados/}" || fail "$f differs" ;;
      ./Biblioteca/*) cmp -s "$dest/$f" "$src/biblioteca/${f#./Biblioteca/}" || fail "$f differs" ;;
      *) cmp -s "$dest/$f" "$src/$f" || fail "$f differs" ;;
    esac
  done <<<"$actual"
}
# Clears what an earlier run left on the machine.
clean_machine() {
  local c=$1
  rm -rf "$c/Program Files/Marbeck" "$c/Program Files/Borland"
  wine reg delete 'HKLM\Software\Marbeck' /f >/dev/null 2>&1 || true
  wine reg delete 'HKLM\Software\Quorvel' /f >/dev/null 2>&1 || true
  wine reg delete 'HKLM\Software\Borland' /f >/dev/null 2>&1 || true
  wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' /f >/dev/null 2>&1 || true
  wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velk Eletrônica Pro' /f >/dev/null 2>&1 || true
  find "$c" -depth -type d -path '*Programs/Velk Eletrônica Pro' -exec rm -rf {} + 2>/dev/null || true
}
