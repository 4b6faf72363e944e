#!/usr/bin/env bash
# Every test: set up, build, run all suites, then the sanitizer run of the core tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/sanitize.sh
