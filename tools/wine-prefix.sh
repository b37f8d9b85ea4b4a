#!/usr/bin/env bash
# wine-prefix.sh DIR headless|display
# Makes a 32-bit Wine prefix with Portuguese (Brazil) regional settings.
# headless: the null graphics driver, so windows can be made without X.
# Quiet on success; a failing step shows its command, status and output, and
# the prefix is left without its stamp so the next setup makes it again. A
# step added later carries its own stamp, so that an existing prefix gets it
# without being made again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/env.sh"
dir=$1 mode=$2
[[ $mode == headless || $mode == display ]] || { echo "usage: $0 DIR headless|display" >&2; exit 2; }
stamp="$dir/.velk-ready-3"
fonts_stamp="$dir/.velk-fonts-1"
wine_fonts_stamp="$dir/.velk-wine-fonts-1"
symbol_stamp="$dir/.velk-symbol-1"
[[ -f $stamp && -f $fonts_stamp && -f $wine_fonts_stamp && -f $symbol_stamp ]] && exit 0
velk_wine "$dir"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
step() { quiet "$log" "$@" || { local rc=$?; echo "making the Wine prefix $dir failed" >&2; exit "$rc"; }; }
reg() { step wine reg add "$@" /f; }
# The faces the programs ask for, as the metric-compatible faces of
# fonts-liberation: real scalable fonts instead of Wine's one fallback face.
add_fonts() {
  local key='HKCU\Software\Wine\Fonts\Replacements'
  reg "$key" /v 'Times New Roman' /d 'Liberation Serif'
  reg "$key" /v 'Courier New' /d 'Liberation Mono'
  reg "$key" /v 'Arial' /d 'Liberation Sans'
  reg "$key" /v 'Verdana' /d 'Liberation Sans'
  step wineserver -w
  touch "$fonts_stamp"
}
# Wine's own faces (Marlett for the caption buttons, Symbol for the ohm sign,
# Tahoma for its dialogs) come as files of the fonts-wine package that Wine
# here does not look for: without them every symbol face falls back to a text
# face and its pictures read as letters. They go where Windows keeps its
# fonts, which Wine always reads. Wine's Wingdings has only a few dozen of the
# face's pictures (no folder, floppy disk or scissors): the prefix gets it
# completed from Symbola (tools/fonts/wingdings.py).
add_wine_fonts() {
  local files symbola fonts=$dir/drive_c/windows/Fonts
  files=$(dpkg -L fonts-wine | grep -E '/fonts/[^/]+\.(ttf|fon)$') || {
    echo "making the Wine prefix $dir failed: the package fonts-wine lists no font file (tools/setup.sh installs it)" >&2
    exit 1
  }
  symbola=$(dpkg -L fonts-symbola | grep -E '/Symbola[^/]*\.ttf$' | head -1) || {
    echo "making the Wine prefix $dir failed: the package fonts-symbola lists no Symbola font (tools/setup.sh installs it)" >&2
    exit 1
  }
  mkdir -p "$fonts"
  # shellcheck disable=SC2086  # one file name a line, none with blanks
  step install -m 0644 $(grep -v '/wingding\.ttf$' <<<"$files") "$fonts/"
  step /usr/bin/python3 "$here/tools/fonts/wingdings.py" "$(grep '/wingding\.ttf$' <<<"$files")" "$symbola" \
    "$fonts/wingding.ttf"
  touch "$wine_fonts_stamp"
}
# Wine's Symbol maps its codes as Unicode text: drawn with the symbol
# character set, as the programs draw it, "W" finds no glyph and the ohm sign
# is an empty box. The prefix gets it symbol-encoded (tools/fonts/symbol.py).
add_symbol_font() {
  local symbol
  symbol=$(dpkg -L fonts-wine | grep -E '/fonts/symbol\.ttf$') || {
    echo "making the Wine prefix $dir failed: the package fonts-wine lists no symbol.ttf (tools/setup.sh installs it)" >&2
    exit 1
  }
  mkdir -p "$dir/drive_c/windows/Fonts"
  step /usr/bin/python3 "$here/tools/fonts/symbol.py" "$symbol" "$dir/drive_c/windows/Fonts/symbol.ttf"
  touch "$symbol_stamp"
}
if [[ -f $stamp ]]; then
  [[ -f $fonts_stamp ]] || add_fonts
  [[ -f $wine_fonts_stamp ]] || add_wine_fonts
  [[ -f $symbol_stamp ]] || add_symbol_font
  exit 0
fi
rm -rf "$dir"
# Wine makes the prefix folder itself but not its parents.
mkdir -p "$(dirname "$dir")"
step wine wineboot -i
intl='HKCU\Control Panel\International'
reg "$intl" /v Locale /d 00000416
reg "$intl" /v LocaleName /d pt-BR
reg "$intl" /v sLanguage /d PTB
reg "$intl" /v sCountry /d Brasil
reg "$intl" /v iCountry /d 55
reg "$intl" /v sDecimal /d ,
reg "$intl" /v sThousand /d .
reg "$intl" /v sList /d ';'
reg "$intl" /v sShortDate /d dd/MM/yyyy
reg "$intl" /v sDate /d /
reg "$intl" /v iDate /d 1
reg "$intl" /v sCurrency /d 'R$'
reg "$intl" /v sMonDecimalSep /d ,
reg "$intl" /v sMonThousandSep /d .
reg "$intl" /v sTimeFormat /d HH:mm:ss
reg 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d ''
reg 'HKCU\Software\Wine\DllOverrides' /v winedbg.exe /d ''
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
if [[ $mode == headless ]]; then
  reg 'HKCU\Software\Wine\Drivers' /v Graphics /d null
fi
step wineserver -w
touch "$stamp"
add_fonts
add_wine_fonts
add_symbol_font
