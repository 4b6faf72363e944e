#!/usr/bin/env bash
# Every test: set up, build, run all suites, then the sanitizer run of the core tests and a
# few seconds of each fuzz target on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/sanitize.sh
bash scripts/fuzz.sh --smoke
