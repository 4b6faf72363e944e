#!/bin/sh
# Renders the tree icons from their SVG drawings at the three sizes the trees use.
# Needs ImageMagick; the PNG files are kept in git so that the build does not.
set -eu
cd "$(dirname "$0")/icons"
for id in 31717 31718 131; do
    for size in 16 24 32; do
        convert -background none -density $((96 * size / 32)) "$id.svg" -resize "${size}x${size}" "PNG32:$id-$size.png"
    done
    cp "$id-32.png" "$id.png"
done
