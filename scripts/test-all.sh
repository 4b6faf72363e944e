#!/usr/bin/env bash
# Every test: set up, build (tests on, warnings as errors), check the C++ format, run all suites,
# install and package the build and use what was installed, then the sanitizer run and a few
# seconds of each fuzz target on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build -DBUILD_TESTING=ON -DVELQUOR_WERROR=ON
bash scripts/check-format.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/test-install.sh build
bash scripts/sanitize.sh
bash scripts/fuzz.sh --smoke
