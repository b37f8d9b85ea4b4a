# shellcheck shell=bash
# Sourced: the setup kit on a prefix's drive C, as setupwiz -b expects it.
#   kit_layout DRIVE_C LOADER SETUPWIZ
# C:\kit holds the loader, the kit's marker file and the engine installer
# library (a stand-in of 3,000 bytes); the kit's search path points there;
# C:\setup holds setupwiz and BUILD.INF ("C:\build"); C:\velk\programa is the
# (empty) source folder the configuration names.
kit_layout() {
  local c=$1 loader=$2 setupwiz=$3
  rm -rf "$c/kit" "$c/setup" "$c/velk" "$c/build"
  mkdir -p "$c/kit" "$c/setup" "$c/velk/programa/dados"
  cp "$loader" "$c/kit/QuorvelLoadProgram.exe"
  : >"$c/kit/Q32V40.TXT"
  head -c 3000 /dev/urandom >"$c/kit/IDAPINST.DLL"
  wine reg add 'HKCU\Software\Velk\SetupKit' /v SearchPath /d 'C:\kit' /f >/dev/null 2>&1
  cp "$setupwiz" "$c/setup/setupwiz.exe"
  printf 'C:\\build\r\n' >"$c/setup/BUILD.INF"
}
