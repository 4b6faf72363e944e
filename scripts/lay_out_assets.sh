#!/usr/bin/env bash
# Lays out the fonts and scripts of the npm packages the way a host ships them:
#   assets/font-library/<library>/   one folder per icon library (the font-library folder)
#   assets/fontawesome/              the Font Awesome files that come with the host
#   assets/jquery/                   the jQuery the published pages run on
#   assets/icon-fonts/<package>/     icon fonts as their packages ship them (stylesheet, JSON,
#                                    OTF/TTF/WOFF/WOFF2), the sources that `qnhost font add` reads
#                                    in tests
set -euo pipefail
cd "$(dirname "$0")/.."
NM=node_modules
A=assets
for f in "$NM/font-awesome/fonts/fontawesome-webfont.ttf" \
         "$NM/material-design-icons-iconfont/dist/fonts/MaterialIcons-Regular.ttf" \
         "$NM/bootstrap/fonts/glyphicons-halflings-regular.ttf" \
         "$NM/jquery/dist/jquery.min.js" "$NM/jquery/LICENSE.txt" \
         "$NM/@mdi/font/css/materialdesignicons.css" \
         "$NM/bootstrap-icons/font/bootstrap-icons.json" \
         "$NM/remixicon/fonts/remixicon.css" \
         "$NM/font-awesome/fonts/FontAwesome.otf"; do
  [ -f "$f" ] || { echo "lay_out_assets: missing $f (run npm ci)" >&2; exit 1; }
done
mkdir -p "$A/font-library/Material Icons" "$A/font-library/Glyphicons Halflings" "$A/fontawesome" "$A/jquery"
MD="$NM/material-design-icons-iconfont/dist/fonts"
cp -u "$MD/MaterialIcons-Regular.ttf" "$MD/MaterialIcons-Regular.svg" "$MD/MaterialIcons-Regular.ijmap" \
      "$MD/codepoints" "$A/font-library/Material Icons/"
cp -u "$NM/bootstrap/fonts/glyphicons-halflings-regular.ttf" "$A/font-library/Glyphicons Halflings/"
cp -u "$NM/font-awesome/fonts/fontawesome-webfont.ttf" "$NM/font-awesome/fonts/fontawesome-webfont.svg" \
      "$NM/font-awesome/css/font-awesome.min.css" "$A/fontawesome/"
# jQuery under its own versioned name, with its licence; a jQuery laid out before goes.
JQ_VERSION=$(sed -n 's/^  "version": "\(.*\)",$/\1/p' "$NM/jquery/package.json")
[ "$JQ_VERSION" = 3.7.1 ] || { echo "lay_out_assets: jQuery $JQ_VERSION, qnhost publishes 3.7.1" >&2; exit 1; }
find "$A/jquery" -maxdepth 1 -name 'jquery-*.min.js' ! -name "jquery-$JQ_VERSION.min.js" -delete
cp -u "$NM/jquery/dist/jquery.min.js" "$A/jquery/jquery-$JQ_VERSION.min.js"
cp -u "$NM/jquery/LICENSE.txt" "$A/jquery/LICENSE.txt"

# Each package keeps its own layout, so a stylesheet's relative font addresses stay true.
IF="$A/icon-fonts"
mkdir -p "$IF/mdi/css" "$IF/mdi/fonts" "$IF/bootstrap-icons/fonts" "$IF/remixicon" "$IF/font-awesome/css" \
         "$IF/font-awesome/fonts"
cp -u "$NM/@mdi/font/css/materialdesignicons.css" "$NM/@mdi/font/css/materialdesignicons.min.css" "$IF/mdi/css/"
cp -u "$NM/@mdi/font/fonts/materialdesignicons-webfont.ttf" "$NM/@mdi/font/fonts/materialdesignicons-webfont.woff" \
      "$NM/@mdi/font/fonts/materialdesignicons-webfont.woff2" "$IF/mdi/fonts/"
BI="$NM/bootstrap-icons/font"
cp -u "$BI/bootstrap-icons.css" "$BI/bootstrap-icons.json" "$IF/bootstrap-icons/"
cp -u "$BI/fonts/bootstrap-icons.woff" "$BI/fonts/bootstrap-icons.woff2" "$IF/bootstrap-icons/fonts/"
RI="$NM/remixicon/fonts"
cp -u "$RI/remixicon.css" "$RI/remixicon.ttf" "$RI/remixicon.woff" "$RI/remixicon.woff2" "$IF/remixicon/"
FA="$NM/font-awesome"
cp -u "$FA/css/font-awesome.css" "$IF/font-awesome/css/"
cp -u "$FA/fonts/FontAwesome.otf" "$FA/fonts/fontawesome-webfont.woff2" "$IF/font-awesome/fonts/"
