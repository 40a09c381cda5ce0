#!/usr/bin/env bash
# Configures and builds into the folder given as $1 (default build/) with build type $2 (default Release).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
type=${2:-Release}
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
# ccache caches files built on precompiled headers only with these; the headers are made just
# before their use, hence the file times.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
