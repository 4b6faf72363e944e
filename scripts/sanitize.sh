#!/usr/bin/env bash
# Builds the core and its tests with AddressSanitizer, UndefinedBehaviorSanitizer and leak
# checking, and runs them; any report fails the run.
#   VELQUOR_SANITIZE_BUILD=DIR picks the build folder (default build-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."
B=${VELQUOR_SANITIZE_BUILD:-build-sanitize}
if [ ! -f "$B/build.ninja" ]; then
  cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELQUOR_CORE_ONLY=ON -DVELQUOR_SANITIZE=ON \
        -DVELQUOR_BENCH=OFF -DBUILD_TESTING=ON -DVELQUOR_WERROR=ON >/dev/null
else
  cmake "$B" -DBUILD_TESTING=ON -DVELQUOR_WERROR=ON >/dev/null
fi
cmake --build "$B" -j"${VELQUOR_JOBS:-$(nproc)}"
# halt_on_error with abort makes every report a failed test, leaks included.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=23
ctest --test-dir "$B" --output-on-failure -j"${VELQUOR_JOBS:-$(nproc)}"
