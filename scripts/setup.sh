#!/usr/bin/env bash
# Installs what the project needs on a fresh Debian machine and builds it.
#   scripts/setup.sh [BUILD_DIR [CMAKE_OPTION...]]      (default: build)
#   scripts/setup.sh --packages-only                    the Debian packages alone
# Options given (-DVELQUOR_WERROR=ON, ...) are applied to the build folder's configuration.
# VELQUOR_JOBS=N limits the build's parallel jobs (default: the processors).
set -euo pipefail
cd "$(dirname "$0")/.."
PACKAGES_ONLY=0
if [ "${1:-}" = --packages-only ]; then
  PACKAGES_ONLY=1
  shift
fi
BUILD_DIR=${1:-build}
shift || true
CMAKE_OPTIONS=("$@")

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libfreetype-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang
  libpugixml-dev rapidjson-dev python3 python3-fonttools libxml2-utils
  libwoff-dev zlib1g-dev libharfbuzz-dev
  chromium firefox-esr fonts-dejavu-core poppler-utils groff-base
  dpkg-dev fakeroot file lintian
  python3-jsonschema
)
# Node.js may come from elsewhere with its own npm; take Debian's only when there is none.
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The sanitizer and fuzz runtimes belong to the release's own clang (14 on Debian 12, 19 on
# Debian 13): take the package of the version that the clang just installed is.
clang_major=$(clang -dumpversion | cut -d. -f1)
clang_rt=libclang-rt-$clang_major-dev
if ! dpkg-query -W -f='${Status}' "$clang_rt" 2>/dev/null | grep -q "install ok installed"; then
  echo "setup: installing $clang_rt"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$clang_rt" >/dev/null
fi

# Source lines beside the binary ones, from the same sources, so that the fuzz run can build
# FreeType instrumented from its source package (scripts/fuzz.sh).
if [ -f /etc/apt/sources.list.d/debian.sources ] && [ ! -f /etc/apt/sources.list.d/debian-src.sources ] &&
   ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null &&
    $SUDO apt-get update -qq || echo "setup: no source packages; the fuzz run uses the system FreeType" >&2
fi

[ $PACKAGES_ONLY -eq 1 ] && exit 0

# npm packages from the project's own package.json and lockfile.
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  echo "setup: installing npm packages"
  # The browser tests drive Debian's Chromium and Firefox ESR; no package fetches a browser.
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi

bash scripts/lay_out_assets.sh

if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CMAKE_OPTIONS[@]}" >/dev/null
elif [ ${#CMAKE_OPTIONS[@]} -gt 0 ]; then
  cmake "$BUILD_DIR" "${CMAKE_OPTIONS[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"${VELQUOR_JOBS:-$(nproc)}"
