#!/usr/bin/env bash
# Builds the core and its tests with AddressSanitizer, UndefinedBehaviorSanitizer and leak
# checking, and runs them; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
B=build-sanitize
if [ ! -f "$B/build.ninja" ]; then
  cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELQUOR_CORE_ONLY=ON -DVELQUOR_SANITIZE=ON \
        -DVELQUOR_BENCH=OFF >/dev/null
fi
cmake --build "$B" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$B" --output-on-failure -j"$(nproc)"
