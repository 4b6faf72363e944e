#!/usr/bin/env bash
# Builds with clang, AddressSanitizer, UndefinedBehaviorSanitizer (float-cast-overflow added)
# and leak checking, and runs the core suites (font import included), the host suites (module
# and qnhost, the hostile-project and hostile-publish runs of a sanitized qnhost included); any
# report fails the run. The Qt editor suites and the browser run are left to the ordinary build.
#   VELQUOR_SANITIZE_BUILD=DIR picks the build folder (default build-sanitize).
#   VELQUOR_JOBS=N the parallel jobs (default: the processors).
set -euo pipefail
cd "$(dirname "$0")/.."
B=${VELQUOR_SANITIZE_BUILD:-build-sanitize}
J=${VELQUOR_JOBS:-$(nproc)}
if [ ! -f "$B/build.ninja" ] || ! grep -q 'CMAKE_CXX_COMPILER:.*clang' "$B/CMakeCache.txt" ||
   grep -q 'VELQUOR_CORE_ONLY:BOOL=ON' "$B/CMakeCache.txt"; then
  rm -rf "$B"
  CC=clang CXX=clang++ cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELQUOR_SANITIZE=ON \
        -DVELQUOR_BENCH=OFF -DVELQUOR_MANUAL=OFF >/dev/null
fi
cmake --build "$B" -j"$J" --target tests_platform tests_core tests_icons tests_output tests_preview tests_font_import \
      tests_module tests_host qnhost velquor_module menu_schema
# halt_on_error with abort makes every report a failed test, leaks included; qnhost runs as a
# child of the host tests with the same options, so a report there fails its test too.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=23:suppressions=$PWD/scripts/lsan.supp
# Tests of what only the full build makes (the printed manual, the manual page, the shell
# completion) are left to it.
ctest --test-dir "$B" --output-on-failure -j"$J" -L 'core|host' \
      -E 'Manual\.|ManualPage|CompletionScript|HelpOpensTheManual'
