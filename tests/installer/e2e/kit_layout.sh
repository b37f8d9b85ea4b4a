# shellcheck shell=bash
# Sourced: the setup kit on a prefix's drive C, as setupwiz -b expects it.
#   kit_layout DRIVE_C LOADER SETUPWIZ [UNINSTALL [PRODUCT]]
# C:\kit holds the loader, the kit's marker file and the engine installer
# library (a stand-in of 3,000 bytes); the kit's search path points there;
# C:\setup holds setupwiz and BUILD.INF ("C:\build").
# C:\velk\programa is the source folder the configuration names; its
# uninstall.exe is UNINSTALL when given, else a stand-in of 2,000 bytes. With
# PRODUCT, a copy of that program folder (as tools/package-app.sh lays it
# out, the whole product); without it, the readme and licence texts, the
# legend and library text and small stand-ins of the help pages and pictures,
# the program, its settings and the tables left to the caller.
kit_texts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../installer/texts" && pwd)
kit_layout() {
  local c=$1 loader=$2 setupwiz=$3 uninstall=${4:-} product=${5:-}
  rm -rf "$c/kit" "$c/setup" "$c/velk" "$c/build"
  mkdir -p "$c/kit" "$c/setup" "$c/velk/programa/dados" "$c/velk/programa/Help/Imagens" "$c/velk/programa/biblioteca"
  cp "$loader" "$c/kit/QuorvelLoadProgram.exe"
  : >"$c/kit/Q32V40.TXT"
  head -c 3000 /dev/urandom >"$c/kit/IDAPINST.DLL"
  local p=$c/velk/programa name
  if [[ -n $product ]]; then
    rm -rf "$p"
    cp -r "$product" "$p"
  else
    cp "$kit_texts/leiame.txt" "$p/Leiame.txt"
    cp "$kit_texts/licenca.txt" "$p/Licença.txt"
    for name in visao_geral bdr capaci_poli diodo_ret diodo_zen estoque modelo opcoes_menu os registro requer_sis \
      resistores sobre suporte textos_tec trans_bip xef; do
      printf '<html><body>%s</body></html>\r\n' "$name" >"$p/Help/$name.html"
    done
    for name in tab1 tab1_2 tab2 tab2_2 tab3 tab3_2 tab4 tab4_2 tab4_3 tab5 tab5_2 tab5_3 tab6 tab6_2 tab6_3 tab7 \
      tab7_2 tab7_3 tab8 tab8_2 tab8_3 tab9 tab9_2 tab9_3 tab10 tab10_1 tab10_2; do
      head -c 700 /dev/urandom >"$p/Help/Imagens/$name.jpg"
    done
    head -c 500 /dev/urandom >"$p/Help/Imagens/velk_banner.gif"
    cp "$kit_texts/../../app/ship/biblioteca/leiame.rtf" "$p/biblioteca/leiame.rtf"
    cp "$kit_texts/../../app/ship/legenda.rtf" "$p/legenda.rtf"
  fi
  if [[ -n $uninstall ]]; then cp "$uninstall" "$p/uninstall.exe"; else head -c 2000 /dev/urandom >"$p/uninstall.exe"; fi
  wine reg add 'HKCU\Software\Velk\SetupKit' /v SearchPath /d 'C:\kit' /f >/dev/null 2>&1
  cp "$setupwiz" "$c/setup/setupwiz.exe"
  printf 'C:\\build\r\n' >"$c/setup/BUILD.INF"
}

# The rest of a small product in the source folder kit_layout made: a
# program of 300,000 random bytes, its settings and the tables.
#   program_stand_in DRIVE_C SHIP DADOS
program_stand_in() {
  local p=$1/velk/programa
  head -c 300000 /dev/urandom >"$p/velkapp.exe"
  cp "$2/velk.ini" "$p/velk.ini"
  cp "$3"/*.db "$p/dados/"
}
