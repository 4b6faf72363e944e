#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each on its seed corpus.
#
#   scripts/fuzz.sh --smoke                 each target for a few seconds (the test run's step)
#   scripts/fuzz.sh --time SECONDS [--runs N] [-j N] [TARGET...]
#                                           a campaign: each target for SECONDS (or N
#                                           executions, whichever comes first), N at once
#
# Seeds in fuzz/corpus/<target>/ are only read. A campaign keeps what it finds in
# build-fuzz/work/<target>/ (so campaigns add up) and its log in build-fuzz/logs/; a crash
# or a failed property leaves its input in build-fuzz/artifacts/<target>/ and fails the run.
# Copy a fixed finding's input into fuzz/corpus/<target>/ to keep it as a regression seed.
set -euo pipefail
cd "$(dirname "$0")/.."

B=${VELQUOR_FUZZ_BUILD:-build-fuzz}
SECONDS_EACH=""
JOBS=1
RUNS=-1
SMOKE=0
TARGETS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) SMOKE=1; SECONDS_EACH=${VELQUOR_FUZZ_SMOKE_SECONDS:-8}; shift ;;
    --time) SECONDS_EACH=$2; shift 2 ;;
    --runs) RUNS=$2; shift 2 ;;
    -j) JOBS=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) TARGETS+=("$1"); shift ;;
  esac
done
if [ -z "$SECONDS_EACH" ]; then
  echo "fuzz.sh: give --smoke or --time SECONDS" >&2
  exit 2
fi

# FreeType's source, to build it instrumented: the distribution's source package, unpacked
# once. Without source lines in the package sources (deb-src) the system library is used.
FT_SRC="$PWD/$B/freetype-src"
if [ ! -f "$FT_SRC/CMakeLists.txt" ] && command -v apt-get >/dev/null; then
  ft_tmp=$(mktemp -d)
  if (cd "$ft_tmp" && apt-get source --download-only freetype >/dev/null 2>&1) &&
     ls "$ft_tmp"/freetype_*.orig.tar.* >/dev/null 2>&1; then
    mkdir -p "$FT_SRC"
    tar -xf "$(ls "$ft_tmp"/freetype_*.orig.tar.* | grep -v '\.asc$' | head -1)" -C "$FT_SRC" --strip-components=1
  else
    echo "fuzz.sh: no FreeType source package (no deb-src lines); the fuzz targets use the system FreeType" >&2
  fi
  rm -rf "$ft_tmp"
fi
FT_OPTION=()
[ -f "$FT_SRC/CMakeLists.txt" ] && FT_OPTION=(-DVELQUOR_FUZZ_FREETYPE_SOURCE="$FT_SRC")

if [ ! -f "$B/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELQUOR_CORE_ONLY=ON -DVELQUOR_FUZZ=ON -DVELQUOR_BENCH=OFF -DBUILD_TESTING=ON -DVELQUOR_WERROR=ON \
    "${FT_OPTION[@]}" >/dev/null
else
  cmake "$B" -DBUILD_TESTING=ON -DVELQUOR_WERROR=ON "${FT_OPTION[@]}" >/dev/null
fi
# Quiet when it builds; the compiler's words and a line naming the step when it does not.
if ! cmake --build "$B" -j"$(nproc)" >"$B/build.log" 2>&1; then
  grep -E 'error|FAILED' "$B/build.log" | head -40 >&2
  echo "fuzz.sh: the fuzz targets do not build (the whole log: $B/build.log)" >&2
  exit 1
fi

if [ ${#TARGETS[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do TARGETS+=("$(basename "$f" .cpp)"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$B/logs"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

run_one() {
  local t=$1 bin="$B/fuzz/$1" work art log extra=() flags=()
  if [ ! -x "$bin" ]; then
    echo "fuzz.sh: no target $t in $B/fuzz" >&2
    return 1
  fi
  if [ "$SMOKE" = 1 ]; then
    work="$TMP/$t"
  else
    work="$B/work/$t"
    # A campaign runs its own copy, so that rebuilding meanwhile cannot touch it.
    mkdir -p "$B/campaign-bin"
    cp "$bin" "$B/campaign-bin/$t.$$"
    bin="$B/campaign-bin/$t.$$"
  fi
  art="$B/artifacts/$t"
  log="$B/logs/$t.log"
  [ "$SMOKE" = 1 ] && log="$B/logs/smoke-$t.log"
  mkdir -p "$work" "$art" "fuzz/corpus/$t"
  [ -f "fuzz/dict/$t.dict" ] && extra=(-dict="fuzz/dict/$t.dict")
  # Flags of one target. The readers keep freed nodes and buffers for the next parse, so
  # allocations and frees of one input do not match, and libFuzzer's leak check after every
  # such input would make them six times slower; their leaks are still reported at exit.
  [ -f "fuzz/flags/$t" ] && read -r -a flags < "fuzz/flags/$t" && extra+=("${flags[@]}")
  # The smoke run is the same every time, so that the test run does not pass or fail by chance.
  [ "$SMOKE" = 1 ] && extra+=(-seed=1)
  local status=0
  "$bin" -max_total_time="$SECONDS_EACH" -runs="$RUNS" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$art/" "${extra[@]}" "$work" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ]; then
    echo "FAIL $t (exit $status) after ${runs:-?} executions; see $log and $art/"
    grep -m3 -E "ERROR|property failed|runtime error|Timeout|out-of-memory" "$log" | sed 's/^/    /' || true
    return 1
  fi
  local took
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  [ "$SMOKE" = 1 ] || rm -f "$bin"
  echo "ok   $t: ${runs:-?} executions in ${took:-?}s without a finding"
}

failed=0
pids=()
for t in "${TARGETS[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$JOBS" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || failed=1
done
exit $failed
