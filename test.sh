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
status=0
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)" || status=1
# The tests of the programs that reach BLAS and LAPACK once more on Prescott's kernels, which
# every x86-64 processor runs: no result may depend on the kernels OpenBLAS picks.
echo "The tests labelled blas on OpenBLAS's Prescott kernels:"
OPENBLAS_CORETYPE=Prescott ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)" \
  -L '^blas$' || status=1
exit $status
