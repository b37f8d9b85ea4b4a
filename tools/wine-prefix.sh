#!/usr/bin/env bash
# wine-prefix.sh DIR headless|display
# Makes a 32-bit Wine prefix with Portuguese (Brazil) regional settings.
# headless: the null graphics driver, so windows can be made without X.
set -euo pipefail
dir=$1 mode=$2
stamp="$dir/.velk-ready-3"
[[ -f $stamp ]] && exit 0
rm -rf "$dir"
export WINEPREFIX=$dir WINEARCH=win32 WINEDEBUG=-all
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=;winedbg.exe=d"
wine wineboot -i >/dev/null 2>&1
reg() { wine reg add "$@" /f >/dev/null 2>&1; }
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
wineserver -w
touch "$stamp"
