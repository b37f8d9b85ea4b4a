#!/usr/bin/env bash
# Checks the built programs' linking, from their files alone.
#
#   check_programs.sh imports OBJDUMP EXE...
#     every DLL an exe imports is one that Windows itself has: the programs are
#     linked statically, and Wine would hide a missing non-system DLL (it ships
#     its own zlib1.dll, for one).
#   check_programs.sh core-only NM STRIP MAX-BYTES EXE...
#     the exe links the core form framework (its Application is there) and no
#     SQLite or libjpeg symbol, and stripped it takes at most MAX-BYTES.
#   check_programs.sh plain NM STRIP MAX-BYTES EXE...
#     the same for a plain Win32 program: no form framework either.
#   check_programs.sh apart NINJA BUILD SRC TARGET FOLDER...
#     nothing that builds TARGET (its sources, its libraries' sources and
#     include folders, its resources) comes from SRC/FOLDER: the three
#     programs stand beside each other over the shared libraries.
set -euo pipefail

system_dlls=(advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll
  ole32.dll oleaut32.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll
  wininet.dll winmm.dll ws2_32.dll)

is_system_dll() {
  local known
  for known in "${system_dlls[@]}"; do
    [[ $1 == "$known" ]] && return 0
  done
  return 1
}

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

failed=0
mode=${1:?usage: check_programs.sh imports|core-only ...}
shift
case $mode in
  imports)
    objdump=$1
    shift
    for exe in "$@"; do
      dump=$("$objdump" -p "$exe")
      dlls=$(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$dump" | tr 'A-Z' 'a-z')
      [[ -n $dlls ]] || fail "$exe: objdump lists no imported DLL"
      for dll in $dlls; do
        is_system_dll "$dll" || fail "$exe imports $dll, which is not a system DLL"
      done
      echo "$(basename "$exe"): $(tr '\n' ' ' <<<"$dlls")"
    done
    ;;
  core-only | plain)
    nm=$1 strip=$2 max=$3
    shift 3
    tmp=$(mktemp)
    trap 'rm -f "$tmp"' EXIT
    for exe in "$@"; do
      symbols=$("$nm" -C "$exe")
      if [[ $mode == core-only ]]; then
        grep -Eq ' velk::ui::Application$' <<<"$symbols" || fail "$exe does not link the core framework (or has no symbols)"
      else
        [[ -n $symbols ]] || fail "$exe has no symbols"
        ! grep -Eq ' velk::ui::' <<<"$symbols" || fail "$exe links the form framework"
      fi
      if found=$(grep -E ' _?(sqlite3|jpeg)_' <<<"$symbols"); then
        fail "$exe carries SQLite or libjpeg: $(head -3 <<<"$found" | tr '\n' ' ')"
      fi
      "$strip" -o "$tmp" "$exe"
      bytes=$(stat -c %s "$tmp")
      ((bytes <= max)) || fail "$exe takes $bytes bytes stripped, more than $max"
      echo "$(basename "$exe"): $bytes bytes stripped (at most $max)"
    done
    ;;
  apart)
    ninja=$1 build=$2 src=$3 target=$4
    shift 4
    commands=$("$ninja" -C "$build" -t commands "$target") || { echo "ninja cannot list the commands of $target" >&2; exit 2; }
    grep -q -- "$src/" <<<"$commands" || fail "no command of $target names a file of $src"
    for folder in "$@"; do
      if found=$(grep -o -- "$src/$folder/[^ ]*" <<<"$commands" | sort -u | grep .); then
        fail "$target is built from $folder/: $(head -5 <<<"$found" | sed "s#^$src/##" | tr '\n' ' ')"
      fi
    done
    ((failed)) || echo "$target: nothing of $*"
    ;;
  *)
    echo "unknown check: $mode" >&2
    exit 2
    ;;
esac
exit "$failed"
