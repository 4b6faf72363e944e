#!/usr/bin/env bash
# Lays out the fonts and scripts of the npm packages the way a host ships them:
#   assets/font-library/<library>/   one folder per icon library (the font-library folder)
#   assets/fontawesome/              the Font Awesome files that come with the host
#   assets/jquery/                   the jQuery the published pages run on
set -euo pipefail
cd "$(dirname "$0")/.."
NM=node_modules
A=assets
for f in "$NM/font-awesome/fonts/fontawesome-webfont.ttf" \
         "$NM/material-design-icons-iconfont/dist/fonts/MaterialIcons-Regular.ttf" \
         "$NM/bootstrap/fonts/glyphicons-halflings-regular.ttf" \
         "$NM/jquery/dist/jquery.min.js"; do
  [ -f "$f" ] || { echo "lay_out_assets: missing $f (run npm ci)" >&2; exit 1; }
done
mkdir -p "$A/font-library/Material Icons" "$A/font-library/Glyphicons Halflings" "$A/fontawesome" "$A/jquery"
MD="$NM/material-design-icons-iconfont/dist/fonts"
cp -u "$MD/MaterialIcons-Regular.ttf" "$MD/MaterialIcons-Regular.svg" "$MD/MaterialIcons-Regular.ijmap" \
      "$MD/codepoints" "$A/font-library/Material Icons/"
cp -u "$NM/bootstrap/fonts/glyphicons-halflings-regular.ttf" "$A/font-library/Glyphicons Halflings/"
cp -u "$NM/font-awesome/fonts/fontawesome-webfont.ttf" "$NM/font-awesome/fonts/fontawesome-webfont.svg" \
      "$NM/font-awesome/css/font-awesome.min.css" "$A/fontawesome/"
cp -u "$NM/jquery/dist/jquery.min.js" "$A/jquery/jquery-1.12.4.min.js"
