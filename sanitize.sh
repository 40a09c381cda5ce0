#!/usr/bin/env bash
# Builds every program with clang's AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# whole test suite under them, leak checks included (not part of ./test.sh).
#   ./sanitize.sh                every test
#   ./sanitize.sh <ctest args>   the tests these pick, e.g. ./sanitize.sh -R Auxmats
# JOBS limits the compile jobs and the tests run at once (default: every core).
# Builds into build-asan/. Every report, a child process's too, goes to
# build-asan/sanitizer-reports/; the leaks tests/sanitize/lsan.supp names, each with its reason,
# are not reported. The exit code is 1 when a test failed or anything was reported.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/build-asan
reports=$build/sanitizer-reports
jobs=${JOBS:-$(nproc)}

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The build runs every test program once to list its tests: the same options hold there.
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/report
export LSAN_OPTIONS=suppressions=$here/tests/sanitize/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$reports/report

# -O1 with line tables only: the reports keep their file, line and inlined frames at about half
# the cost of an optimised build with full debug information.
flags="-O1 -gline-tables-only -DNDEBUG"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARELO_SANITIZE=ON "${launcher[@]}" >/dev/null
status=0
cmake --build "$build" -j "$jobs" || status=1
if [ $status -eq 0 ]; then
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || status=1
fi
found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
  for f in $found; do
    echo "== $f"
    cat "$f"
  done
  echo "sanitizer reports: $(echo "$found" | wc -l), in $reports"
  status=1
fi
[ $status -eq 0 ] && echo "no findings"
exit $status
