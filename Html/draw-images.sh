#!/usr/bin/env bash
# Draws the pages' images and the program icon with ImageMagick. The output is committed;
# run this again after changing a drawing:
#   Html/draw-images.sh
# Needs imagemagick and fonts-open-sans (scripts/setup.sh installs both).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
images="$here/Fenwyck/Quillmere/images"
icon="$here/icon/removal-tool.ico"
fonts=/usr/share/fonts/truetype/open-sans
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$images" "$(dirname "$icon")"

red='#c80113'
dark_red='#9e000f'

# PNGs without time stamps, so that a drawing run again gives the same bytes.
png() {
  local out=${!#}
  convert "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time "PNG32:$out"
}

# The mark: a white quill on a red rounded square, drawn at 512 x 512.
mark() {
  local out=$1
  convert -size 512x512 xc:none \
    -fill "$red" -draw 'roundrectangle 0,0 511,511 104,104' \
    -fill white -stroke none \
    -draw 'path "M 132,380 C 140,250 250,126 410,100 C 398,256 292,364 132,380 Z"' \
    -stroke "$red" -strokewidth 14 -fill none -draw 'line 150,362 352,160' \
    -stroke white -strokewidth 26 -draw 'line 150,362 104,408' \
    -stroke none -fill "$red" -draw 'polygon 318,140 352,160 336,118' \
    -fill "$red" -draw 'polygon 258,300 226,290 238,330' \
    "$out"
}
# The same quill, bolder, for the icon's small sizes.
mark_small() {
  local out=$1
  convert -size 512x512 xc:none \
    -fill "$red" -draw 'roundrectangle 0,0 511,511 88,88' \
    -fill white -stroke none \
    -draw 'path "M 92,420 C 100,250 240,96 446,66 C 430,268 290,408 92,420 Z"' \
    -stroke "$red" -strokewidth 30 -fill none -draw 'line 136,376 360,152' \
    "$out"
}
mark "$work/mark.png"
mark_small "$work/mark-small.png"

# Window button sprites: 21 x 66, states at 0 (normal), 22 (hover) and 45 (pressed).
# tile OUT BACKGROUND GLYPH-COLOUR DRAW...
tile() {
  local out=$1 back=$2 ink=$3
  shift 3
  local args=(-size 84x84 xc:none)
  if [ "$back" != none ]; then args+=(-fill "$back" -draw 'roundrectangle 0,0 83,83 12,12'); fi
  args+=(-stroke "$ink" -strokewidth 6 -fill none)
  for d in "$@"; do args+=(-draw "$d"); done
  convert "${args[@]}" -filter box -resize 21x21 "$out"
}
sprite() {
  local out=$1
  png "$work/$2" -size 21x1 xc:none "$work/$3" -size 21x2 xc:none "$work/$4" -background none -append "$out"
}
close_glyph=('line 27,27 57,57' 'line 57,27 27,57')
tile "$work/close-0.png" none '#7a7a7a' "${close_glyph[@]}"
tile "$work/close-1.png" "$red" white "${close_glyph[@]}"
tile "$work/close-2.png" "$dark_red" white "${close_glyph[@]}"
sprite "$images/close-btn.png" close-0.png close-1.png close-2.png

minimize_glyph=('line 26,55 58,55')
tile "$work/min-0.png" none '#7a7a7a' "${minimize_glyph[@]}"
tile "$work/min-1.png" '#e4e4e4' '#333333' "${minimize_glyph[@]}"
tile "$work/min-2.png" '#cdcdcd' '#333333' "${minimize_glyph[@]}"
sprite "$images/minimize-btn.png" min-0.png min-1.png min-2.png

# Product logo, 222 x 73: the mark and the product's name.
png -size 222x73 xc:none \
  \( "$work/mark.png" -resize 58x58 \) -geometry +2+8 -composite \
  -fill '#3b3b3b' -font "$fonts/OpenSans-Semibold.ttf" -pointsize 27 -annotate +72+38 'Quillmere' \
  -fill "$red" -font "$fonts/OpenSans-Light.ttf" -pointsize 19 -annotate +73+63 'Desktop' \
  "$images/product-logo.png"

# Attention sign, 67 x 67: an amber rounded triangle with an exclamation mark.
png -size 536x536 xc:none \
  -fill '#f2a900' -stroke '#f2a900' -strokewidth 56 -draw 'stroke-linejoin round polygon 268,72 480,448 56,448' \
  -stroke none -fill white -draw 'roundrectangle 244,176 292,342 22,22' \
  -draw 'circle 268,398 268,424' \
  -filter triangle -resize 67x67 "$images/atention.png"

# Program icon: six sizes at 32 bits per pixel.
sizes=(128 64 48 32 24 16)
files=()
for s in "${sizes[@]}"; do
  source_mark="$work/mark.png"
  if [ "$s" -le 32 ]; then source_mark="$work/mark-small.png"; fi
  convert "$source_mark" -filter triangle -resize "${s}x${s}" -define png:color-type=6 "$work/icon-$s.png"
  files+=("$work/icon-$s.png")
done
convert "${files[@]}" -define icon:format=bmp "$icon"
echo "drew $images and $icon"
