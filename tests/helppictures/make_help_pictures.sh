#!/usr/bin/env bash
# Makes the pictures of the help pages again from the program's windows: builds help_pictures in
# the build folder (default build/) and writes its PNG files into docs/help/pictures/. Run it
# after a pictured window changed, look at the pictures and commit them. Without arguments it
# makes every picture; a gtest filter makes some (e.g. 'HelpPictures.PlotWindow').
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$src/build}
cmake --build "$build" --target help_pictures varelo_home | tail -n 5
filter=${1:-HelpPictures.*}
QT_QPA_PLATFORM=offscreen VARELO_PICTURES="$src/docs/help/pictures" \
  "$build/tests/help_pictures" --gtest_filter="$filter"
ls -l "$src/docs/help/pictures"
