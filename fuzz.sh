#!/usr/bin/env bash
# Fuzzes the file readers with clang's libFuzzer under ASan and UBSan (not part of the tests).
#   ./fuzz.sh                  every target for 60 seconds each
#   ./fuzz.sh <target> [secs]  one target (a folder name of tests/fuzz/corpus)
#   ./fuzz.sh all [secs]       every target for secs seconds each
# JOBS limits the compile jobs (default: every core); LANES targets run at once (default 1), each
# on one core.
# Builds into build-fuzz/. The committed corpus of a target seeds the run; new inputs collect in
# build-fuzz/corpus/<target>, findings (crash-*, oom-*, timeout-*) in build-fuzz/findings/<target>/.
# The exit code is 1 when any target had a finding.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/build-fuzz
seeds=$here/tests/fuzz/corpus
which=${1:-all}
seconds=${2:-60}

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVARELO_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --target varelo_fuzz -j "${JOBS:-$(nproc)}"

if [ "$which" = all ]; then
  targets=$(ls "$seeds")
else
  [ -d "$seeds/$which" ] || { echo "no target $which; the targets are:" $(ls "$seeds"); exit 2; }
  targets=$which
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Runs target $1; its summary line goes to findings/<target>.summary, its log beside it.
run_target() {
  local t=$1 max_len
  # An .idt file is a chain of records of 7841 or 11801 bytes, binary matrices of 4096; a zip
  # archive of a small workbook takes a few KB.
  case $t in
    idt | idt_takeover) max_len=131072 ;;
    matrix_binary) max_len=16384 ;;
    xlsx) max_len=65536 ;;
    xls_records) max_len=16384 ;;
    *) max_len=4096 ;;
  esac
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  if VARELO_FUZZ_TARGET=$t "$build/tests/fuzz/libfuzzer/varelo_fuzz" \
      -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 \
      -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
      "$build/corpus/$t" "$seeds/$t" 2>"$build/findings/$t.log"; then
    echo "== $t: $(grep -E "stat::number_of_executed_units|Done" "$build/findings/$t.log" | tr '\n' ' ')" \
      >"$build/findings/$t.summary"
  else
    echo "== $t: finding, see $build/findings/$t.log and $build/findings/$t/" \
      >"$build/findings/$t.summary"
  fi
}

lanes=${LANES:-1}
running=0
for t in $targets; do
  echo "== $t: $seconds s"
  rm -f "$build/findings/$t.summary"
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$lanes" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
failed=()
for t in $targets; do
  cat "$build/findings/$t.summary"
  grep -q ": finding," "$build/findings/$t.summary" && failed+=("$t")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "targets with findings: ${failed[*]}"
  exit 1
fi
echo "no findings"
