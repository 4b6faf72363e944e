#!/usr/bin/env bash
# Every test: set up, build (tests on, warnings as errors), run all suites, install and package
# the build and use what was installed, then the sanitizer run of the core tests and a few
# seconds of each fuzz target on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build -DBUILD_TESTING=ON -DVELQUOR_WERROR=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/test-install.sh build
bash scripts/sanitize.sh
bash scripts/fuzz.sh --smoke
