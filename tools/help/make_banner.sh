#!/usr/bin/env bash
# make_banner.sh OUT.gif - draws the help pages' banner: the product's name
# in white with a grey shade over a band from blue to black, as the
# installer's main form shows it. 468x60, at most 32 colours, no dithering
# and no metadata, so the same ImageMagick gives the same bytes.
set -euo pipefail
out=${1:?usage: make_banner.sh OUT.gif}
CONVERT=${CONVERT:-/usr/bin/convert}
[[ -x $CONVERT ]] || { echo "ImageMagick not found at $CONVERT (tools/setup.sh installs it)" >&2; exit 1; }
font=Liberation-Sans-Bold
# The list read whole before it is searched: `grep -q` leaving a pipe early
# would end the lister with SIGPIPE, a failure under pipefail.
fonts=$("$CONVERT" -list font 2>/dev/null) || { echo "ImageMagick could not list its fonts" >&2; exit 1; }
grep -q "Font: $font\$" <<<"$fonts" ||
  { echo "the font $font is missing (tools/setup.sh installs fonts-liberation)" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
# Written beside its place and moved there whole.
"$CONVERT" -size 60x468 gradient:'#000000-#0000ff' -rotate 90 \
  -font "$font" -pointsize 30 -gravity center \
  -fill '#808080' -annotate +2+2 'Velk Eletrônica Pro' \
  -fill '#ffffff' -annotate +0+0 'Velk Eletrônica Pro' \
  +dither -colors 32 -strip "gif:$out.tmp"
mv "$out.tmp" "$out"
