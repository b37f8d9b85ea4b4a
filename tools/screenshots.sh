#!/usr/bin/env bash
# screenshots.sh - builds, lays out the program folder (out/velkapp) and takes
# screenshots of the workbench under Xvfb, in the display prefix as run.sh
# does: the main window, the tabs "Estoque" and "Ordens de Serviço" with each
# of their inner tabs, "Textos técnicos" and "Outros componentes" (with the
# resistor's value worked out), as out/velkapp-NAME.png (NAME in $shots). The
# tabs are chosen through the test probe. Fails, naming the step, when the start-up
# does not finish, the probe cannot choose a tab or the screen does not settle.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/env.sh"
"$here/tools/build.sh" host
"$here/tools/build.sh" win
"$here/tools/package-app.sh" "$here/out/velkapp"
probe="$here/build/win/tools/probe/velkprobe.exe"
[[ -f $probe ]] || { echo "missing $probe: run tools/build.sh win first" >&2; exit 1; }

velk_wine "$velk_prefix_display"
cd "$here/out/velkapp"
out="$here/out"
trace="$out/velkapp-trace.txt"
shots="main estoque estoque-editar os os-nova editor calculadoras"
for name in $shots; do rm -f "$out/velkapp-$name.png"; done
rm -f "$trace"
export VELK_TRACE=$trace VELK_PROBE=1
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  source "$1"
  out=$2 trace=$3 probe=$4
  trap "wineserver -k >/dev/null 2>&1 || true" EXIT
  wine explorer /desktop=velk,1024x768 velkapp.exe >/dev/null 2>&1 &
  screen_wait_started "$trace" $!
  ask() {
    wine "$probe" --desktop=velk velkapp.exe "$@" >/dev/null ||
      { local rc=$?; echo "the probe could not do: $*" >&2; return "$rc"; }
  }
  # shot NAME [PROBE-COMMAND]...: each command (its words separated by
  # commas) through the probe, then the screen.
  shot() {
    local name=$1 command
    shift
    for command in "$@"; do
      IFS=, read -r -a words <<<"$command"
      ask "${words[@]}"
    done
    screen_capture "$out/velkapp-$name.png"
  }
  shot main
  shot estoque "select,PageControl1,Estoque" "select,PageControl8,Visualizar"
  shot estoque-editar "select,PageControl8,Editar"
  shot os "select,PageControl1,Ordens de Serviço" "select,PageControl9,Pesquisa"
  shot os-nova "select,PageControl9,Nova OS"
  shot editor "select,PageControl1,Textos técnicos"
  # A resistor value, so that its unit shows.
  shot calculadoras "select,PageControl1,Outros componentes" "select,PageControl7,Resistores" "click,Button1"
' _ "$here/tools/screen.sh" "$out" "$trace" "$probe"
for name in $shots; do echo "$out/velkapp-$name.png"; done
