#!/usr/bin/env bash
# The main job: set up, build, and make the default menu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
mkdir -p out
./build/qnhost new out/demo.qnp --force
./build/qnhost info out/demo.qnp
# Publish the default menu; qnhost prints the page's path.
./build/qnhost publish out/demo.qnp --out out/site
./build/qnhost preview out/demo.qnp --out out/preview.png
