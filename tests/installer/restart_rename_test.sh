#!/usr/bin/env bash
# restart_rename_test.sh TEST_EXE DIR
# A file in use installed, Windows restarted, the new file in place: once as
# Windows NT (PendingFileRenameOperations), once as Windows 98 (WININIT.INI).
# Both change the Windows version and restart Windows, so they run in a
# prefix of their own under DIR (made once, kept for later runs).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
exe=$1 prefix=$2/wine
"$here/tools/wine-prefix.sh" "$prefix" headless
velk_wine "$prefix"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
stage() { wine "$exe" --gtest_brief=1 --gtest_also_run_disabled_tests --gtest_filter="$1"; }
for version in winxp win98; do
  echo "== as $version"
  wine winecfg -v "$version" >/dev/null 2>&1
  rm -rf "$prefix/drive_c/velk-restart"
  rm -f "$prefix/drive_c/windows/wininit.ini" "$prefix/drive_c/windows/WININIT.INI"
  stage 'RestartRename.DISABLED_InstallWhileHeld'
  wine wineboot -r >/dev/null 2>&1
  wineserver -w
  stage 'RestartRenameAfter.DISABLED_NewContentUnderTheRealName'
done
