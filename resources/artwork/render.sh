#!/usr/bin/env bash
# Regenerates the committed images under resources/flags and resources/icons
# and the file list of resources/images.qrc. Run it after changing the artwork
# here; the build itself only compiles the committed PNG files.
#
# Needs ImageMagick (convert) and the Debian package iso-flags-png-320x240
# (public-domain country flags), which supplies every flag except those drawn
# here (artwork/flags/*.svg), which override the package's image of the same code.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(cd "$here/.." && pwd)"
src=/usr/share/iso-flags-png-320x240

[ -d "$src" ] || { echo "missing $src: apt-get install iso-flags-png-320x240" >&2; exit 1; }

rm -rf "$out/flags" "$out/icons"
mkdir -p "$out/flags" "$out/icons"

# Country flags: the package's two-letter images, trimmed to the flag and
# scaled to 100 pixels wide; Scotland and Wales under their subdivision codes.
for f in "$src"/[a-z][a-z].png; do
  code="$(basename "$f" .png)"
  [ "$code" = zz ] && continue
  convert "$f" -trim +repage -resize 100x -strip -dither FloydSteinberg -colors 256 "$out/flags/$code.png"
done
convert "$src/_scotland.png" -trim +repage -resize 100x -strip -dither FloydSteinberg -colors 256 "$out/flags/gb-sct.png"
convert "$src/_wales.png" -trim +repage -resize 100x -strip -dither FloydSteinberg -colors 256 "$out/flags/gb-wls.png"

# Our own images: codes the package lacks and the special networks.
for f in "$here"/flags/*.svg; do
  convert -background none "$f" -strip -colors 256 "$out/flags/$(basename "$f" .svg).png"
done
for f in "$here"/icons/*.svg; do
  convert -background none "$f" -strip "$out/icons/$(basename "$f" .svg).png"
done

{
  echo '<!DOCTYPE RCC>'
  echo '<RCC version="1.0">'
  echo '  <qresource prefix="/flags">'
  for f in "$out"/flags/*.png; do
    n="$(basename "$f")"
    echo "    <file alias=\"$n\">flags/$n</file>"
  done
  echo '  </qresource>'
  echo '  <qresource prefix="/icons">'
  for f in "$out"/icons/*.png; do
    n="$(basename "$f" .png)"
    echo "    <file alias=\"$n\">icons/$n.png</file>"
  done
  echo '  </qresource>'
  echo '</RCC>'
} > "$out/images.qrc"
echo "flags: $(ls "$out/flags" | wc -l), icons: $(ls "$out/icons" | wc -l), size: $(du -sh "$out/flags" "$out/icons" | awk '{print $1}' | tr '\n' ' ')"
