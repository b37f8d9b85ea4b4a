#!/usr/bin/env bash
# Draws the pictures of the picture table: one JPEG per package name used in
# the semiconductor tables (data/tables/Transistores.csv, DiodosR.csv,
# DiodosZ.csv, column Encapsulamento) plus "abertura", "cap_poli" and
# "resistor".
#
#   tools/pictures/make_pictures.sh OUTDIR [TABLEDIR]
#
# Each picture is OUTDIR/<name>.jpg, the name exactly as stored in the table.
# The script fails, listing them, when a package name of the tables has no
# drawing here. Output is deterministic: the same ImageMagick gives the same
# bytes (no dates or profiles in the files).
set -euo pipefail

if (($# < 1 || $# > 2)); then
  echo "usage: $0 OUTDIR [TABLEDIR]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
out=$1
tables=${2:-$here/../../data/tables}
CONVERT=${CONVERT:-/usr/bin/convert}
[[ -x $CONVERT ]] || { echo "ImageMagick not found at $CONVERT" >&2; exit 1; }
mkdir -p "$out"

# A font with the Portuguese letters when there is one; ImageMagick's default
# otherwise (the drawings need only ASCII, the splash title needs the accent).
FONT=() FONTB=()
# The list read whole before it is searched (see make_banner.sh).
fonts=$("$CONVERT" -list font 2>/dev/null) || { echo "ImageMagick could not list its fonts" >&2; exit 1; }
if grep -q 'Font: DejaVu-Sans$' <<<"$fonts"; then
  FONT=(-font DejaVu-Sans) FONTB=(-font DejaVu-Sans-Bold)
fi

# Output settings shared by every picture: no metadata, fixed quality and
# sampling, so that a rebuild gives identical files.
save() {  # save NAME (reads the image from the pipeline's stdin as MIFF)
  "$CONVERT" miff:- -strip -type TrueColor -quality 90 -sampling-factor 2x2 -interlace none \
    "$out/$1.jpg"
}

# ---- building blocks ----------------------------------------------------------
# The package drawings are 160x160: the name on top, the part in the middle,
# the pin names under the leads.

canvas() {  # canvas TITLE [SUBTITLE] -> args for a white 160x160 page
  local a=(-size 160x160 xc:white "${FONTB[@]}" -pointsize 13 -fill black
           -gravity north -annotate +0+3 "$1")
  if (($# > 1)); then
    a+=("${FONT[@]}" -pointsize 9 -fill '#505050' -gravity south -annotate +0+2 "$2")
  fi
  printf '%s\0' "${a[@]}"
}

run_page() {  # run_page NAME TITLE SUBTITLE -- DRAW-ARGS...
  local name=$1 title=$2 sub=$3; shift 4
  local base=()
  while IFS= read -r -d '' x; do base+=("$x"); done < <(canvas "$title" "$sub")
  "$CONVERT" "${base[@]}" -gravity northwest "$@" miff:- | save "$name"
}

pins3() {  # pins3 X1 X2 X3 YTOP YBOT L1 L2 L3 -> three leads with labels below
  local x1=$1 x2=$2 x3=$3 yt=$4 yb=$5
  printf '%s\0' -stroke '#707070' -strokewidth 3 \
    -draw "line $x1,$yt $x1,$yb" -draw "line $x2,$yt $x2,$yb" -draw "line $x3,$yt $x3,$yb" \
    -stroke none -fill black "${FONTB[@]}" -pointsize 14 \
    -annotate +$((x1 - 5))+$((yb + 3)) "$6" \
    -annotate +$((x2 - 5))+$((yb + 3)) "$7" \
    -annotate +$((x3 - 5))+$((yb + 3)) "$8"
}

args() {  # collects NUL-separated words from a generator into the array ARGS
  ARGS=()
  while IFS= read -r -d '' x; do ARGS+=("$x"); done < <("$@")
}

# ---- transistor packages --------------------------------------------------------

to92() {  # to92 NAME L1 L2 L3 [large]
  local name=$1 big=${5:-}
  local x0=50 x1=110 y0=32 y1=84 r=10
  [[ -n $big ]] && { x0=44; x1=116; y0=28; y1=90; }
  args pins3 62 80 98 "$y1" 125 "$2" "$3" "$4"
  run_page "$name" "$name" "face plana de frente" -- \
    -fill '#202020' -stroke black -draw "roundrectangle $x0,$y0 $x1,$y1 $r,$r" \
    -fill '#202020' -draw "rectangle $x0,$((y0 + r)) $x1,$y1" \
    -stroke none -fill '#c0c0c0' "${FONT[@]}" -pointsize 9 \
    -annotate +$((x0 + 8))+$((y0 + 20)) "face plana" \
    -fill white -stroke black -strokewidth 1 \
    -draw "path 'M 128,40 A 14,14 0 0 1 156,40 Z'" \
    -stroke none -fill black -pointsize 8 -annotate +126+44 "topo" \
    "${ARGS[@]}"
}

to126() {  # to126 NAME L1 L2 L3
  args pins3 62 80 98 96 128 "$2" "$3" "$4"
  run_page "$1" "$1" "vista frontal" -- \
    -fill '#303030' -stroke black -draw "rectangle 50,26 110,96" \
    -fill white -draw "circle 80,42 80,49" \
    -stroke none -fill '#b0b0b0' "${FONT[@]}" -pointsize 9 -annotate +62+70 "TO-126" \
    "${ARGS[@]}"
}

to220() {  # to220 NAME TABNOTE L1 L2 L3 [full]  (tab on top, plastic below)
  local name=$1 note=$2 full=${6:-}
  args pins3 60 80 100 98 128 "$3" "$4" "$5"
  if [[ -n $full ]]; then   # fully moulded: no metal, hole through plastic
    run_page "$name" "$name" "$note" -- \
      -fill '#303030' -stroke black -draw "roundrectangle 50,22 110,98 4,4" \
      -fill white -draw "circle 80,36 80,42" \
      "${ARGS[@]}"
  else
    run_page "$name" "$name" "$note" -- \
      -fill '#c8c8c8' -stroke '#606060' -draw "rectangle 52,22 108,52" \
      -fill white -draw "circle 80,34 80,40" \
      -fill '#303030' -stroke black -draw "rectangle 52,52 108,98" \
      "${ARGS[@]}"
  fi
}

to3p() {  # to3p NAME SUB L1 L2 L3 W H [full|tab]
  local name=$1 sub=$2 w=$6 h=$7 kind=${8:-full}
  local x0=$((80 - w / 2)) x1=$((80 + w / 2)) y0=20 y1=$((20 + h))
  args pins3 $((80 - w / 3)) 80 $((80 + w / 3)) "$y1" 130 "$3" "$4" "$5"
  if [[ $kind == tab ]]; then  # metal back visible around the hole
    run_page "$name" "$name" "$sub" -- \
      -fill '#c8c8c8' -stroke '#606060' -draw "rectangle $x0,$y0 $x1,$((y0 + 24))" \
      -fill '#303030' -stroke black -draw "rectangle $x0,$((y0 + 20)) $x1,$y1" \
      -fill white -draw "circle 80,$((y0 + 12)) 80,$((y0 + 19))" \
      "${ARGS[@]}"
  else
    run_page "$name" "$name" "$sub" -- \
      -fill '#303030' -stroke black -draw "roundrectangle $x0,$y0 $x1,$y1 3,3" \
      -fill white -draw "circle 80,$((y0 + 16)) 80,$((y0 + 23))" \
      "${ARGS[@]}"
  fi
}

to3() {  # TO-3 seen from below: two pins, the case is the collector
  run_page "$1" "$1" "vista inferior - carcaça = C" -- \
    -fill '#d0d0d0' -stroke '#505050' -strokewidth 2 \
    -draw "path 'M 20,80 C 20,50 50,48 80,40 C 110,48 140,50 140,80 C 140,110 110,112 80,120 C 50,112 20,110 20,80 Z'" \
    -fill white -draw "circle 32,80 32,87" -draw "circle 128,80 128,87" \
    -fill '#f0f0f0' -draw "circle 80,80 80,104" \
    -fill '#707070' -stroke black -strokewidth 1 \
    -draw "circle 70,68 70,72" -draw "circle 70,92 70,96" \
    -stroke none -fill black "${FONTB[@]}" -pointsize 14 \
    -annotate +78+58 "B" -annotate +78+104 "E" \
    -pointsize 11 -annotate +94+86 "C"
}

metalcan() {  # metalcan NAME R  (TO-18, TO-39 seen from below; tab next to E)
  local name=$1 r=$2 c=84
  # tab at 225 degrees, i.e. down and to the left of the centre, beside E
  local tx=$((80 - r * 71 / 100)) ty=$((c + r * 71 / 100))
  run_page "$name" "$name" "vista inferior" -- \
    -fill '#d8d8d8' -stroke '#505050' -strokewidth 2 \
    -draw "polygon $((tx - 1)),$((ty - 9)) $((tx + 9)),$((ty + 1)) $((tx - 1)),$((ty + 11)) $((tx - 11)),$((ty + 1))" \
    -draw "circle 80,$c 80,$((c + r))" \
    -fill '#707070' -stroke black -strokewidth 1 \
    -draw "circle 66,$((c + 12)) 66,$((c + 16))" -draw "circle 80,$((c - 14)) 80,$((c - 10))" \
    -draw "circle 94,$((c + 12)) 94,$((c + 16))" \
    -stroke none -fill black "${FONTB[@]}" -pointsize 13 \
    -annotate +62+$((c - 6)) "E" -annotate +86+$((c - 26)) "B" -annotate +90+$((c - 6)) "C"
}

sot23() {  # SOT-23 seen from above
  run_page "$1" "$1" "vista superior" -- \
    -fill '#b0b0b0' -stroke none \
    -draw "rectangle 56,44 68,60" -draw "rectangle 92,44 104,60" -draw "rectangle 74,104 86,120" \
    -fill '#303030' -stroke black -draw "rectangle 50,60 110,104" \
    -fill white -draw "circle 58,68 58,71" \
    -stroke none -fill black "${FONTB[@]}" -pointsize 12 \
    -annotate +46+26 "1 B" -annotate +86+26 "2 E" -annotate +68+124 "3 C"
}

# ---- diode packages -------------------------------------------------------------

axial() {  # axial NAME BODYLEN BODYH BODYCOLOUR BANDCOLOUR [glass]
  local name=$1 len=$2 h=$3 body=$4 band=$5 glass=${6:-}
  local x0=$((80 - len / 2)) x1=$((80 + len / 2)) y0=$((75 - h / 2)) y1=$((75 + h / 2))
  local bw=$((len / 6 < 4 ? 4 : len / 6))
  local stroke=black; [[ -n $glass ]] && stroke='#806040'
  run_page "$name" "$name" "catodo do lado da faixa" -- \
    -stroke '#808080' -strokewidth 3 -draw "line 8,75 $x0,75" -draw "line $x1,75 152,75" \
    -strokewidth 1 -fill "$body" -stroke "$stroke" \
    -draw "roundrectangle $x0,$y0 $x1,$y1 $((h / 4)),$((h / 4))" \
    -stroke none -fill "$band" -draw "rectangle $((x1 - bw - 3)),$((y0 + 1)) $((x1 - 3)),$((y1 - 1))" \
    -fill black "${FONTB[@]}" -pointsize 14 -annotate +12+96 "A" -annotate +138+96 "K" \
    -stroke black -strokewidth 1 -fill black \
    -draw "polygon 66,124 66,144 84,134" -draw "line 86,124 86,144" \
    -draw "line 52,134 66,134" -draw "line 86,134 100,134"
}

melf() {  # leadless glass cylinder with metal end caps
  run_page "$1" "$1" "catodo do lado da faixa" -- \
    -fill '#c0c0c0' -stroke '#606060' -draw "rectangle 44,64 56,86" -draw "rectangle 104,64 116,86" \
    -fill '#e8a060' -stroke '#806040' -draw "rectangle 56,66 104,84" \
    -stroke none -fill black -draw "rectangle 92,66 98,84" \
    "${FONTB[@]}" -pointsize 14 -annotate +40+96 "A" -annotate +106+96 "K" \
    -stroke black -strokewidth 1 \
    -draw "polygon 66,118 66,138 84,128" -draw "line 86,118 86,138" \
    -draw "line 52,128 66,128" -draw "line 86,128 100,128"
}

to220diode() {  # to220diode NAME L1 L2 L3   (L2 "" = two-lead package)
  local name=$1 mid=$3
  local a=(-stroke '#707070' -strokewidth 3 -draw "line 58,98 58,128" -draw "line 102,98 102,128")
  [[ -n $mid ]] && a+=(-draw "line 80,98 80,128")
  a+=(-stroke none -fill black "${FONTB[@]}" -pointsize 13 -annotate +$((58 - ${#2} * 5))+131 "$2" -annotate +$((102 - ${#4} * 4))+131 "$4")
  [[ -n $mid ]] && a+=(-annotate +75+131 "$mid")
  run_page "$name" "$name" "vista frontal - aba = K" -- \
    -fill '#c8c8c8' -stroke '#606060' -draw "rectangle 52,22 108,52" \
    -fill white -draw "circle 80,34 80,40" \
    -fill '#303030' -stroke black -draw "rectangle 52,52 108,98" \
    "${a[@]}"
}

# ---- the package vocabulary -----------------------------------------------------
# Each name of the tables' Encapsulamento column maps to one drawing here.

declare -A PACKAGE=(
  [TO-92]="to92 E B C"
  [TO-92-CBE]="to92 C B E"
  [TO-92-ECB]="to92 E C B"
  [TO-92L]="to92 E C B large"
  [TO-126]="to126 E C B"
  [TO-126-BCE]="to126 B C E"
  [TO-220]="to220 'vista frontal - aba = C' B C E"
  [TO-220F]="to220 'isolado - vista frontal' B C E full"
  [TO-3P]="to3p 'vista frontal - aba = C' B C E 64 76 tab"
  [TO-3PF]="to3p 'isolado - vista frontal' B C E 64 80"
  [TO-247]="to3p 'vista frontal - aba = C' B C E 66 82 tab"
  [TO-264]="to3p 'vista frontal - aba = C' B C E 86 86"
  [TO-3]="to3"
  [TO-18]="metalcan 30"
  [TO-39]="metalcan 40"
  [SOT-23]="sot23"
  [DO-35]="axial 36 16 '#e8a060' black glass"
  [DO-41]="axial 46 24 '#303030' '#d0d0d0'"
  [DO-15]="axial 60 30 '#303030' '#d0d0d0'"
  [DO-201AD]="axial 72 40 '#303030' '#d0d0d0'"
  [R-6]="axial 76 54 '#303030' '#d0d0d0'"
  [SOD-57]="axial 40 26 '#909090' '#303030'"
  [SOD-64]="axial 48 32 '#909090' '#303030'"
  [SOD-80]="melf"
  [TO-220AC]="to220diode K '' A"
  [TO-220AB]="to220diode A1 K A2"
)

draw_package() {  # draw_package NAME: the drawing function gets NAME first
  local -a cmd
  eval "cmd=(${PACKAGE[$1]})"
  "${cmd[0]}" "$1" "${cmd[@]:1}"
}

# ---- the three fixed pictures ---------------------------------------------------

abertura() {  # splash of the about tab: a circuit-board motif and the product name
  local d=(-fill none -stroke '#c8a040' -strokewidth 4)
  local t
  for t in "line 0,40 120,40" "line 120,40 160,80" "line 160,80 400,80" \
           "line 0,250 90,250" "line 90,250 130,210" "line 130,210 260,210" \
           "line 260,210 300,250" "line 300,250 400,250" "line 330,0 330,60" \
           "line 60,300 60,270" "line 360,300 360,170" "line 30,130 30,190" \
           "line 370,100 370,140"; do
    d+=(-draw "$t")
  done
  "$CONVERT" -size 400x300 xc:'#0f5c2e' \
    "${d[@]}" \
    -fill '#d8b048' -stroke none \
    -draw "circle 120,40 120,47" -draw "circle 160,80 160,87" -draw "circle 90,250 90,257" \
    -draw "circle 130,210 130,217" -draw "circle 260,210 260,217" -draw "circle 300,250 300,257" \
    -draw "circle 330,60 330,67" -draw "circle 60,270 60,277" -draw "circle 360,170 360,177" \
    -draw "circle 30,130 30,137" -draw "circle 30,190 30,197" -draw "circle 370,100 370,107" \
    -draw "circle 370,140 370,147" \
    -fill '#0f5c2e' -draw "circle 120,40 120,43" -draw "circle 330,60 330,63" \
    -draw "circle 360,170 360,173" -draw "circle 30,130 30,133" \
    -fill '#202020' -stroke '#101010' -draw "rectangle 230,110 330,160" \
    -stroke '#c0c0c0' -strokewidth 3 \
    -draw "line 240,104 240,110" -draw "line 256,104 256,110" -draw "line 272,104 272,110" \
    -draw "line 288,104 288,110" -draw "line 304,104 304,110" -draw "line 320,104 320,110" \
    -draw "line 240,160 240,166" -draw "line 256,160 256,166" -draw "line 272,160 272,166" \
    -draw "line 288,160 288,166" -draw "line 304,160 304,166" -draw "line 320,160 320,166" \
    -stroke none -fill '#d8c8a0' -draw "rectangle 70,118 120,130" \
    -fill '#8b4513' -draw "rectangle 80,118 84,130" -fill black -draw "rectangle 90,118 94,130" \
    -fill '#ff8c00' -draw "rectangle 100,118 104,130" -fill '#d4af37' -draw "rectangle 112,118 115,130" \
    -stroke '#c0c0c0' -strokewidth 2 -draw "line 56,124 70,124" -draw "line 120,124 134,124" \
    -stroke none -fill '#1e90ff' -draw "roundrectangle 160,116 196,134 6,6" \
    -stroke '#c0c0c0' -draw "line 150,125 160,125" -draw "line 196,125 206,125" \
    -stroke '#c8a040' -strokewidth 2 -fill '#0a3f20' -draw "roundrectangle 24,14 376,92 10,10" \
    -stroke none -fill white "${FONTB[@]}" -pointsize 30 -gravity center \
    -annotate +0-104 'Velk Eletrônica Pro' \
    "${FONT[@]}" -pointsize 14 -fill '#e0e0e0' -annotate +0-74 'Dados técnicos para a bancada' \
    miff:- | save abertura
}

cap_poli() {  # polyester capacitor with its five colour bands a-e
  # Bands from the top: brown (1), black (0), yellow (x10^4 pF) = 100 nF,
  # white (10 %), red (200 V).
  "$CONVERT" -size 160x220 xc:white \
    -stroke '#808080' -strokewidth 3 -draw "line 66,170 66,214" -draw "line 94,170 94,214" \
    -stroke black -strokewidth 1 \
    -fill '#8b4513' -draw "roundrectangle 50,20 110,60 12,12" \
    -fill black -draw "rectangle 50,48 110,80" \
    -fill '#ffd700' -draw "rectangle 50,80 110,104" \
    -fill white -draw "rectangle 50,104 110,128" \
    -fill red -draw "roundrectangle 50,128 110,172 12,12" \
    -fill '#8b4513' -stroke none -draw "rectangle 51,36 109,47" \
    -fill red -draw "rectangle 51,129 109,150" \
    -stroke black -fill none -draw "line 50,48 110,48" -draw "line 50,128 110,128" \
    -stroke none -fill black "${FONTB[@]}" -pointsize 13 \
    -annotate +120+40 "a" -annotate +120+68 "b" -annotate +120+96 "c" \
    -annotate +120+120 "d" -annotate +120+150 "e" \
    miff:- | save cap_poli
}

resistor() {  # resistor with four bands: a, b (digits), d (multiplier), e (tolerance)
  # yellow, violet, red, gold = 4700 ohms, 5 %
  "$CONVERT" -size 300x120 xc:white \
    -stroke '#808080' -strokewidth 3 -draw "line 10,55 70,55" -draw "line 230,55 290,55" \
    -stroke '#8a7050' -strokewidth 1 -fill '#d9c39a' \
    -draw "roundrectangle 70,35 110,75 10,10" -draw "roundrectangle 190,35 230,75 10,10" \
    -stroke none -draw "rectangle 104,40 196,70" \
    -stroke '#8a7050' -draw "line 110,40 190,40" -draw "line 110,70 190,70" -stroke none \
    -fill '#ffd700' -draw "rectangle 84,36 94,74" \
    -fill '#8a2be2' -draw "rectangle 112,41 121,69" \
    -fill red -draw "rectangle 140,41 149,69" \
    -fill '#c9a227' -draw "rectangle 206,36 216,74" \
    -fill black "${FONTB[@]}" -pointsize 13 \
    -annotate +85+82 "a" -annotate +113+82 "b" -annotate +141+82 "d" -annotate +207+82 "e" \
    "${FONT[@]}" -pointsize 10 -fill '#404040' \
    -annotate +10+110 "c: 3o. algarismo (resistores de precisão)" \
    miff:- | save resistor
}

# ---- main -----------------------------------------------------------------------

names=$(python3 - "$tables" <<'EOF'
import csv, sys, os
seen = set()
for t in ("Transistores", "DiodosR", "DiodosZ"):
    with open(os.path.join(sys.argv[1], t + ".csv"), newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            seen.add(row["Encapsulamento"])
for n in sorted(seen):
    print(n)
EOF
)

# Every name must have a drawing and be a safe file name.
missing=()
while IFS= read -r n; do
  [[ -z $n ]] && { missing+=("(empty name)"); continue; }
  [[ $n =~ ^[A-Za-z0-9._-]+$ ]] || { missing+=("$n (unsafe file name)"); continue; }
  [[ -n ${PACKAGE[$n]+set} ]] || missing+=("$n")
done <<<"$names"
if ((${#missing[@]})); then
  printf 'no drawing for package: %s\n' "${missing[@]}" >&2
  exit 1
fi

pids=()
while IFS= read -r n; do
  draw_package "$n" & pids+=($!)
done <<<"$names"
abertura & pids+=($!)
cap_poli & pids+=($!)
resistor & pids+=($!)
fail=0
for p in "${pids[@]}"; do wait "$p" || fail=1; done
((fail == 0)) || { echo "drawing failed" >&2; exit 1; }
echo "$(($(wc -l <<<"$names") + 3)) pictures in $out"
