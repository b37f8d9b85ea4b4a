#!/usr/bin/env bash
# wizard_install_e2e.sh WORK SETUPWIZ VELKPROBE PRODUCT KIT LINKREAD VELKAPP
# setupwiz as the user sees it, in a Wine prefix of its own (made once under
# WORK), under Xvfb, installing the whole product: the program folder PRODUCT
# and the setup kit KIT as tools/package-app.sh lays them out, with the
# workbench's test build VELKAPP in place of the shipped one, so that the
# probe can read what the installed program shows. The kit and BUILD.INF, `setupwiz -b`, then installs
# started as the loader starts setupwiz, driven through the pages by the
# probe. A cancel on the welcome page ends on "Instalação Incompleta" and
# leaves neither the program folder nor its key; a whole run goes
# welcome → licence → readme → copy → "Instalação terminada" and "Terminar"
# ends it; then the tree, the registry and the links are checked, and the
# program is started from its link (LINKREAD reads the links through the
# shell's link object) and shows the installed tables.
# Fails on the first check that does not hold, naming it.
set -euo pipefail
work=$1 setupwiz=$2 probe=$3 shipped_product=$4 kit=$5 linkread=$6 velkapp=$7
here=$(cd "$(dirname "$0")/../../.." && pwd)
if [[ -z ${VELK_WIZARD_E2E_DISPLAY:-} ]]; then
  export VELK_WIZARD_E2E_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
source "$here/tools/env.sh"
source "$(dirname "$0")/kit_layout.sh"
source "$(dirname "$0")/install_run.sh"
product=$work/product
rm -rf "$product"
mkdir -p "$work"
cp -r "$shipped_product" "$product"
cp "$velkapp" "$product/velkapp.exe"
own_prefix display
export VELK_PROBE=1
unset VELK_REBOOT_ANSWER
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

# setup.exe started as the user starts it: the loader unpacks setupwiz and
# starts it, in the background.
start_install() {
  wine 'C:\build\setup.exe' >>"$work/install.err" 2>&1 &
  pid=$!
}
# setupwiz's exit status does not reach here through the loader (whose own
# is 0 once it has started setupwiz), but a crash on the way out shows in
# what the two printed.
no_crash() {
  ! grep -a "Unhandled" "$work/install.err" || fail "setupwiz crashed"
  : >"$work/install.err"
}

dest="$C/Program Files/Marbeck/VelkE 300 Pro"
key='HKEY_LOCAL_MACHINE\Software\Marbeck\Velk Eletrônica Pro\3.00'
clean_machine "$C"
# Every help page and picture the installer lists is in the product.
missing=$(sed -n '/kHelp\(Pages\|Pictures\)\[\] = {/,/};/p' "$here/installer/setup_configuration.h" | grep -o '"[^"]*"' |
  tr -d '"' | while read -r f; do
    [[ $f == *.html ]] && f=Help/$f || f=Help/Imagens/$f
    [[ -s $product/$f ]] || echo "$f"
  done)
[[ -z $missing ]] || fail "the product folder $product lacks: $(echo $missing)"
kit_layout "$C" "$kit/QuorvelLoadProgram.exe" "$setupwiz" "$product/uninstall.exe" "$product"

: >"$work/install.err"

# ---- the build ----------------------------------------------------------------------------------
wine 'C:\setup\setupwiz.exe' -b >/dev/null 2>&1 || fail "the build ended with status $?"
[[ -s $C/build/setup.exe ]] || fail "the build wrote no setup.exe"

# ---- a cancel on the welcome page -------------------------------------------------------------------
start_install
click WelcomeForm.CancelBtn
wait_visible BadInstallForm.FinishBtn
caption=$(p get BaseFormContainer text)
[[ $caption == "Instalação Incompleta" ]] || fail "after a cancel the page is \"$caption\""
click BadInstallForm.FinishBtn
wait_setupwiz_exit
wait_exit "$pid" || fail "setup.exe ended with status $?"
no_crash
[[ ! -e $dest ]] || fail "a cancelled install left $dest"
[[ -z $(reg_export "$key") ]] || fail "a cancelled install left its key"
[[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velk Eletrônica Pro') ]] ||
  fail "a cancelled install left its uninstall entry"
[[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "a cancelled install left its record"

# ---- a whole run --------------------------------------------------------------------------------------
start_install
wait_visible WelcomeForm.ProceedBtn
[[ $(p get WelcomeForm.ProceedBtn text) == "Próximo>" ]] || fail "the welcome page's button reads $(p get WelcomeForm.ProceedBtn text)"
# The page shows the program's own picture (its bitmap resource, 117 x 290).
[[ $(p get WelcomeForm.ThemeBitmap bitmap) == 117x290 ]] ||
  fail "the welcome page's picture is $(p get WelcomeForm.ThemeBitmap bitmap)"
# The main form behind the pages: its title in one piece (a title encoded
# twice would not match), maximised.
[[ -n $(xdotool search --name 'Instalação de software - Marbeck') ]] ||
  fail "no window \"Instalação de software - Marbeck\""
[[ $(p get Form1 windowstate) == maximized ]] || fail "the main form is $(p get Form1 windowstate)"
pages=()
for form in WelcomeForm LicenseForm ReadmeForm; do
  wait_visible "$form.ProceedBtn"
  pages+=("$(p get BaseFormContainer text)")
  click "$form.ProceedBtn"
done
wait_visible GoodInstallForm.FinishBtn
pages+=("$(p get BaseFormContainer text)")
expected=("Bem vindo!" "Contrato de Licença de Software" "Informações Importantes" "Instalação terminada")
[[ ${pages[*]} == "${expected[*]}" ]] || fail "the pages ran: ${pages[*]}"
click GoodInstallForm.FinishBtn
wait_setupwiz_exit
wait_exit "$pid" || fail "setup.exe ended with status $?"
no_crash
# The tree is exactly the product folder (the tables under Dados, the
# library text under Biblioteca), each file's SHA-256 that of its build
# input.
expected_tree=$(cd "$product" && find . -type f | sed 's|^\./dados/|./Dados/|; s|^\./biblioteca/|./Biblioteca/|' | sort)
actual_tree=$(cd "$dest" && find . -type f | sort)
[[ $actual_tree == "$expected_tree" ]] || fail "the program folder holds: $(diff <(echo "$expected_tree") <(echo "$actual_tree") | tr '\n' ' ')"
while read -r f; do
  case $f in
    ./Dados/*) input=$product/dados/${f#./Dados/} ;;
    ./Biblioteca/*) input=$product/biblioteca/${f#./Biblioteca/} ;;
    *) input=$product/$f ;;
  esac
  [[ $(sha "$dest/$f") == "$(sha "$input")" ]] || fail "$f differs from $input"
done <<<"$actual_tree"
# The registry: the program folder under the product's key, the uninstall
# entry with the files and the three links, and no install record left.
grep -qxF '"Program Files"="C:\\Program Files\\Marbeck\\VelkE 300 Pro"' <<<"$(reg_export "$key")" ||
  fail "the product key holds: $(reg_export "$key")"
uninstall=$(reg_export 'HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velk Eletrônica Pro')
grep -qxF '"DisplayName"="Velk Eletrônica Pro"' <<<"$uninstall" || fail "the uninstall entry holds: $uninstall"
grep -qF '"UninstallString"="\"C:\\Program Files\\Marbeck\\VelkE 300 Pro\\uninstall.exe\"' <<<"$uninstall" ||
  fail "the uninstall string: $uninstall"
entries=$(reg_section '\Files' <<<"$uninstall" | reg_values Entries)
[[ $entries == "$(($(wc -l <<<"$actual_tree") - 1 + 3))" ]] || fail "Files\\Entries: $entries"
# What the registry entry wrote, recorded for the uninstaller: the product's
# key and its one value.
regkey=$(reg_section '\RegistryKeys\RegistryKey1' <<<"$uninstall")
grep -qE '^"Key"=".*Marbeck\\\\Velk Eletrônica Pro\\\\3\.00"$' <<<"$regkey" || fail "RegistryKeys\\RegistryKey1 holds: $regkey"
grep -qxF '"Program Files"="C:\\Program Files\\Marbeck\\VelkE 300 Pro"' <<<"$(reg_section '\RegistryKeys\RegistryKey1\Entries' <<<"$uninstall")" ||
  fail "RegistryKeys\\RegistryKey1\\Entries holds: $(reg_section '\RegistryKeys\RegistryKey1\Entries' <<<"$uninstall")"
[[ -z $(reg_export 'HKEY_LOCAL_MACHINE\Software\Quorvel') ]] || fail "the install record is still there"
# The Start-menu folder holds exactly the three links.
menu=$(find "$C" -type d -path '*Programs/Velk Eletrônica Pro' | head -1)
[[ -n $menu ]] || fail "no Start-menu folder"
links=$(cd "$menu" && ls | sort | tr '\n' '|')
[[ $links == "Ajuda do Velk Eletrônica.LNK|Desinstalar Velk Eletrônica.LNK|Velk Eletrônica.LNK|" ]] || fail "the Start-menu folder holds $links"
# Each link read through the shell's link object: its target in the
# program folder, the target's folder as its working folder, and the
# product's name as the uninstaller's argument.
folder='C:\Program Files\Marbeck\VelkE 300 Pro'
declare -A want=(
  ["Velk Eletrônica.LNK"]="$folder\velkapp.exe		$folder"
  ["Ajuda do Velk Eletrônica.LNK"]="$folder\Help\visao_geral.html		$folder\Help"
  ["Desinstalar Velk Eletrônica.LNK"]="$folder\uninstall.exe	Velk Eletrônica Pro	$folder")
for link in "${!want[@]}"; do
  got=$(wine "$linkread" "$(winepath -w "$menu/$link" 2>/dev/null)" 2>/dev/null | utf8) || fail "$link can't be read"
  [[ $got == "${want[$link]}" ]] || fail "$link reads: $(tr '\t' '|' <<<"$got"); expected $(tr '\t' '|' <<<"${want[$link]}")"
done
# The workbench must show the installed tables, not others: one transistor
# fewer there than in the product.
transistores=$(sqlite3 "$product/dados/Transistores.db" 'select count(*) from Transistores')
sqlite3 "$dest/Dados/Transistores.db" 'delete from Transistores where rowid = (select max(rowid) from Transistores)'
# The program's link opens one workbench window on the installed tables.
wine start /unix "$menu/Velk Eletrônica.LNK" >>"$work/install.err" 2>&1 &
for ((i = 0; i < 150; i++)); do
  main=$(answer velkapp.exe windows | awk -F'\t' '$4 == 1 && $3 == "Velk - Eletrônica"')
  [[ -n $main ]] && break
  sleep 0.2
done
[[ $(grep -c . <<<"$main") == 1 ]] || fail "the program's link opened: $(wine "$probe" velkapp.exe windows 2>/dev/null | utf8)"
# (the count is shown once the start-up has read the tables)
for ((i = 0; i < 50; i++)); do
  shown=$(answer velkapp.exe get QtdeTR text)
  [[ $shown == $((transistores - 1)) ]] && break
  sleep 0.2
done
[[ $shown == $((transistores - 1)) ]] || fail "the workbench shows $shown transistors; the installed table holds $((transistores - 1))"
wine "$probe" velkapp.exe close >/dev/null 2>&1 || true
no_crash
echo "wizard install e2e: ok"
