# shellcheck shell=bash
# Sourced by the install scripts that run setupwiz (or setupwiz-test) in a
# prefix of their own: failing, the registry read through regedit, setupwiz
# driven through the probe, and the program folder compared with its
# sources. Expects $here (the tree), $work, $probe and, but for own_prefix,
# the prefix's Wine environment.
fail() { echo "FAIL: $*" >&2; exit 1; }
utf8() { iconv -f CP1252 -t UTF-8 | tr -d '\r'; }
sha() { sha256sum <"$1" | cut -d' ' -f1; }
# The probe's answer from setupwiz, as UTF-8.
p() { wine "$probe" setupwiz.exe "$@" 2>/dev/null | utf8; }
# The probe's answer from PROGRAM, as UTF-8, for a wait: empty while the
# program does not answer (not started yet, or gone); an answer that
# cannot be decoded still fails.
answer() { { wine "$probe" "$@" 2>/dev/null || true; } | utf8; }
# A Wine prefix of its own under $work (KIND: headless or display) with its
# server up, kept until the script's trap ends it: sets prefix and C.
own_prefix() {
  prefix=$work/prefix
  mkdir -p "$work"
  "$here/tools/wine-prefix.sh" "$prefix" "$1"
  velk_wine "$prefix"
  C=$prefix/drive_c
  # 2: a server already runs for this prefix.
  wineserver -p >/dev/null 2>&1 </dev/null || (($? == 2)) || fail "the Wine server of $prefix did not start"
}
# Waits for a background program; its status, or a failure after 60 s.
wait_exit() {
  local pid=$1 i
  for ((i = 0; i < 600; i++)); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; return; }
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  fail "the program did not end within 60 s"
}
# Waits until the named control is visible (up to 30 s).
wait_visible() {
  local i
  for ((i = 0; i < 150; i++)); do
    [[ $(answer setupwiz.exe get "$1" visible) == 1 ]] && return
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
# The values named NAME anywhere in an export on standard input, unquoted,
# one a line (none: nothing, and no failure).
reg_values() {
  { grep -i "^\"$1\"=\"" || (($? == 1)); } | sed 's/^"[^"]*"="//; s/"$//; s/\\\\/\\/g'
}
# The lines of the export's key whose path ends with SUFFIX (e.g.
# '\RegistryKeys\RegistryKey1'), from an export on standard input.
reg_section() {
  want=$1 awk 'substr($0, 1, 1) == "[" { w = ENVIRON["want"] "]"; f = substr($0, length($0) - length(w) + 1) == w; next } f'
}
# The program folder holds exactly the sources under the configuration's
# names (the tables under Dados, the library text under Biblioteca), each
# file equal to its input.
check_program_tree() {
  local dest=$1 src=$2 expected actual f
  expected=$(cd "$src" && find . -type f ! -path './bde/*' | sed 's|^\./dados/|./Dados/|; s|^\./biblioteca/|./Biblioteca/|' | sort)
  actual=$(cd "$dest" && find . -type f | sort)
  [[ $actual == "$expected" ]] || fail "the program folder holds: $(diff <(echo "$expected") <(echo "$actual") | tr '\n' ' ')"
  while read -r f; do
    case $f in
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
