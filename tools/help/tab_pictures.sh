#!/usr/bin/env bash
# tab_pictures.sh FOLDER BUILT CACHE OUT - the help pages' pictures of velkapp's
# tabs. velkapp is started once under Xvfb, in the display prefix, from a
# copy of the program folder FOLDER (so the run writes nothing into it) with
# the program's test build BUILT in place of the shipped one, as only the
# test build answers the probe; the views of the table below are chosen
# through the probe, each cut to the main window and written as
# OUT/<name>.jpg.
#
# The pictures are kept in CACHE with the digest of their inputs (the program
# as built, BUILT; the tables and settings; this script with its table;
# the display prefix's fonts): while those stay the same, a run copies them
# from there and starts
# nothing.
#
# Fails naming the step (start-up, a probe command, a screen that does not
# settle), and lists every picture that was not made.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
if (($# != 4)); then
  echo "usage: tools/help/tab_pictures.sh FOLDER BUILT CACHE OUT" >&2
  exit 2
fi
folder=$(cd "$1" && pwd) built=$2 cache=$3 out=$4
probe=$here/build/win/tools/probe/velkprobe.exe
CONVERT=${CONVERT:-/usr/bin/convert}

# The views, in the order they are taken: the picture's name, a cut inside
# the window's picture (empty: the whole window), and the probe commands
# (words separated by commas, commands by ";") that lead to the view from
# the one before. tabN is the Nth tab of the main window (1-based, in its
# order); tabN_2 and tabN_3 (tab10_1 and tab10_2 for the tenth) are further
# views of the same tab: an inner tab, a search done or a closer look.
views=(
  "tab1||select,PageControl1,Sobre..."
  "tab1_2|560x330+0+50|"
  "tab2||select,PageControl1,Transistores;select,PageControl3,Folha 1"
  "tab2_2||select,PageControl3,Folha 2"
  "tab3||select,PageControl1,Diodos;select,PageControl4,Diodos retificadores"
  "tab3_2||select,PageControl4,Diodos zener"
  "tab4||select,PageControl1,CI's"
  "tab4_2||settext,CIPesquisa,4N25;click,Buscar"
  "tab4_3||settext,CIPesquisa,24LC256;click,Buscar"
  "tab5||select,PageControl1,Outros componentes;select,PageControl7,Resistores"
  "tab5_2||select,PageControl7,Capacitores de poliéter"
  "tab5_3||select,PageControl7,Resistores;click,Button1"
  "tab6||select,PageControl1,BDR"
  "tab6_2||settext,BDRBuscaRapida,Te"
  "tab6_3||click,LimpaBDR"
  "tab7||select,PageControl1,Textos técnicos"
  "tab7_2||keys,Texto,Fonte chaveada: medir o capacitor de filtro antes de ligar. "
  "tab7_3||click,Negrito;keys,Texto,Atenção: descarregar o capacitor."
  "tab8||select,PageControl1,Estoque;select,PageControl8,Visualizar"
  "tab8_2||select,PageControl8,Editar"
  "tab8_3||select,PageControl8,Visualizar;settext,PesquisarQtdeEst,10;click,PesquisarEstoque"
  "tab9||select,PageControl1,Ordens de Serviço;select,PageControl9,Pesquisa"
  "tab9_2||select,PageControl9,Nova OS"
  "tab9_3||settext,ClienteOS,Maria da Silva;settext,TelefoneOS,(11) 5555-0101"
  "tab10||select,PageControl1,Referência cruzada;select,PageControl10,Busca de Equivalentes/Similares"
  "tab10_1||settext,PesquisarXR,1N4004;click,PesquisarXRef"
  "tab10_2||select,PageControl10,Editar banco de dados"
)

# ---- the cache ------------------------------------------------------------------------------------
# The prefix's own faces draw the pictures too (the ohm sign's Symbol).
key=$(cd "$folder" && { sha256sum velk.ini dados/*.db; sha256sum <"$built"; sha256sum <"$here/tools/help/tab_pictures.sh"
  cat "$velk_prefix_display"/drive_c/windows/Fonts/*.ttf | sha256sum; } |
  sha256sum | cut -d' ' -f1)
names=()
for view in "${views[@]}"; do names+=("${view%%|*}"); done
complete() {  # complete DIR: every picture is there
  local name
  for name in "${names[@]}"; do [[ -s $1/$name.jpg ]] || return 1; done
}
mkdir -p "$out"
if [[ $(cat "$cache/key" 2>/dev/null) == "$key" ]] && complete "$cache"; then
  for name in "${names[@]}"; do cp "$cache/$name.jpg" "$out/$name.jpg"; done
  exit 0
fi

# ---- one run of velkapp -----------------------------------------------------------------------------
[[ -f $probe ]] || { echo "missing $probe: run tools/build.sh win first" >&2; exit 1; }
[[ -x $CONVERT ]] || { echo "ImageMagick not found at $CONVERT (tools/setup.sh installs it)" >&2; exit 1; }
work=$(mktemp -d /tmp/velk-tab-pictures.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$folder" "$work/programa"
cp "$built" "$work/programa/velkapp.exe"
mkdir "$work/shots"
velk_wine "$velk_prefix_display"
export VELK_TRACE=$work/trace.txt VELK_PROBE=1
cd "$work/programa"
printf '%s\n' "${views[@]}" >"$work/views"
rc=0
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  source "$1"
  work=$2 probe=$3 convert=$4
  # A desktop of its own: other programs may use the prefix at the same time.
  desktop=velkhelp$$
  wine explorer "/desktop=$desktop,1024x768" velkapp.exe >/dev/null 2>&1 &
  app=$!
  # velkapp closed through its own window; the prefix is shared, so its
  # programs are waited for, never killed. This runs on the way out, after
  # the pictures: its steps are tidying and the run keeps the status it
  # ends with (a failing step here would replace it), but a close that
  # fails is said.
  finish() {
    if ! wine "$probe" "--desktop=$desktop" velkapp.exe close >/dev/null 2>&1; then
      echo "velkapp did not close through its window; its desktop is ended" >&2
      kill "$app" 2>/dev/null || true  # already gone
    else
      # The views typed into the editor and an order: each question about
      # work not recorded is answered No, until the program is gone.
      local deadline=$((SECONDS + 60)) box
      while ((SECONDS < deadline)); do
        box=$(wine "$probe" "--desktop=$desktop" velkapp.exe box 2>/dev/null) || break
        if [[ $box == *grava-las?* ]]; then
          wine "$probe" "--desktop=$desktop" velkapp.exe boxpress no >/dev/null 2>&1 || break
        fi
      done
    fi
    wait "$app" 2>/dev/null || true  # the status of the desktop says nothing of the pictures
    timeout 60 wineserver -w || echo "the Wine server of the prefix did not end within 60 s" >&2
  }
  trap finish EXIT
  screen_wait_started "$work/trace.txt" "$app"
  # One probe command; its answer without the line ends Windows writes.
  ask() {
    local answer rc=0
    answer=$(wine "$probe" "--desktop=$desktop" velkapp.exe "$@") || rc=$?
    ((rc == 0)) || { echo "the probe could not do: $*" >&2; return "$rc"; }
    tr -d "\r" <<<"$answer"
  }
  # The main window on the screen: left, top, width, height.
  read -r left top width height < <(ask get Formulario bounds | tr "\t" " ")
  while IFS="|" read -r name cut commands; do
    IFS=";" read -r -a list <<<"$commands"
    for command in "${list[@]}"; do
      IFS=, read -r -a words <<<"$command"
      ask "${words[@]}" >/dev/null
    done
    box=$(ask box)
    [[ $box == none ]] || { echo "a message box holds the way to $name: $box" >&2; exit 1; }
    screen_capture "$work/screen.png"
    crop=(-crop "${width}x${height}+${left}+${top}" +repage)
    [[ -n $cut ]] && crop+=(-crop "$cut" +repage)
    "$convert" "$work/screen.png" "${crop[@]}" -strip -quality 85 -sampling-factor 2x2 -interlace none \
      "$work/shots/$name.jpg"
  done <"$work/views"
' _ "$here/tools/screen.sh" "$work" "$probe" "$CONVERT" || rc=$?

missing=()
for name in "${names[@]}"; do [[ -s $work/shots/$name.jpg ]] || missing+=("$name.jpg"); done
if ((rc != 0 || ${#missing[@]})); then
  echo "the tab pictures were not all made (status $rc); missing: ${missing[*]:-none}" >&2
  exit $((rc ? rc : 1))
fi
# The cache is replaced whole: its key goes in last.
rm -rf "$cache.tmp"
mkdir -p "$cache.tmp"
for name in "${names[@]}"; do cp "$work/shots/$name.jpg" "$cache.tmp/"; done
echo "$key" >"$cache.tmp/key"
rm -rf "$cache"
mv "$cache.tmp" "$cache"
for name in "${names[@]}"; do cp "$cache/$name.jpg" "$out/$name.jpg"; done
