#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
cmake/install-packages.sh
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
cmake/configure.sh "$here/build" Release
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)"
