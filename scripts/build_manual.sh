#!/usr/bin/env bash
# Builds the user manual velquor.pdf beside the module: copies the pages of docs/manual, makes
# the pictures of the dialogs and of a published menu from the built module, and prints the whole
# with headless Chromium.
#   scripts/build_manual.sh BUILD_DIR
# A picture that cannot be made leaves a marked gap in the manual; only a failed print fails.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=$(cd "${1:?usage: scripts/build_manual.sh BUILD_DIR}" && pwd)
SOURCE=docs/manual
WORK="$BUILD_DIR/docs/manual/pages"
MODULE="$BUILD_DIR/velquor.qnx64"
QNHOST="$BUILD_DIR/qnhost"
SHOTS="$BUILD_DIR/docs/manual/manual_screenshots"
PDF="$BUILD_DIR/velquor.pdf"

CHROMIUM=$(command -v chromium || command -v chromium-browser || command -v google-chrome || true)
if [ -z "$CHROMIUM" ]; then
  echo "build_manual: Chromium is needed to print the manual (scripts/setup.sh installs it)" >&2
  exit 1
fi
# Its own profile, so that a browser already running (or the browser tests) is not disturbed.
PROFILE=$(mktemp -d)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$PROFILE" "$SCRATCH"' EXIT
CHROMIUM_FLAGS=(--headless --disable-gpu --user-data-dir="$PROFILE" --no-first-run --hide-scrollbars)
[ "$(id -u)" -eq 0 ] && CHROMIUM_FLAGS+=(--no-sandbox)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

rm -rf "$WORK"
mkdir -p "$WORK/screenshots"
cp "$SOURCE"/*.html "$SOURCE"/*.css "$SOURCE"/*.svg "$WORK/"

# The dialogs, through the module's own property sheet.
if [ -x "$SHOTS" ] && [ -f "$MODULE" ]; then
  timeout 120 "$SHOTS" "$MODULE" "$WORK/screenshots" >/dev/null ||
    echo "build_manual: warning: some pictures of the dialogs could not be made" >&2
else
  echo "build_manual: warning: no module or picture tool in $BUILD_DIR; the manual has gaps" >&2
fi

# A new menu on a published page, opened: the page is published as it is, then shown with the
# wheel open, as after a click on the button. The page runs only scripts from files of its own
# folder, so the opening is one more such file.
if [ -x "$QNHOST" ] && [ -f "$MODULE" ] &&
   "$QNHOST" new "$SCRATCH/demo.qnp" --module "$MODULE" >/dev/null 2>&1; then
  if "$QNHOST" publish "$SCRATCH/demo.qnp" --module "$MODULE" --out "$SCRATCH/site" >/dev/null 2>&1 &&
     [ -f "$SCRATCH/site/index.html" ]; then
    echo '$(function () { $("#Velquor1").addClass("open"); });' >"$SCRATCH/site/open.js"
    sed -i 's|</head>|<script src="open.js"></script></head>|' "$SCRATCH/site/index.html"
    # A new object's open wheel lies inside the page with the same margin all round.
    timeout 120 "$CHROMIUM" "${CHROMIUM_FLAGS[@]}" --window-size=400,400 --virtual-time-budget=3000 \
      --screenshot="$WORK/screenshots/published_open.png" "file://$SCRATCH/site/index.html" >/dev/null 2>&1 ||
      echo "build_manual: warning: the published menu could not be pictured" >&2
  else
    echo "build_manual: warning: the demo menu could not be published" >&2
  fi
fi

# Printed beside the module, then renamed over the old manual, so a failed print keeps it.
rm -f "$PDF.part"
timeout 180 "$CHROMIUM" "${CHROMIUM_FLAGS[@]}" --no-pdf-header-footer --print-to-pdf="$PDF.part" \
  "file://$WORK/index.html" >/dev/null 2>&1 || true
if [ ! -s "$PDF.part" ]; then
  rm -f "$PDF.part"
  echo "build_manual: Chromium could not print $WORK/index.html" >&2
  exit 1
fi
mv -f "$PDF.part" "$PDF"
echo "build_manual: $PDF"
