#!/usr/bin/env bash
# Installs what is missing, builds Varelo (Release) and starts it on the bundled sample data set. The build's copy of resources/
# (language files, sample data) is the program's home folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
cmake/install-packages.sh
cmake/configure.sh "$here/build" Release
exec "$here/build/app/varelo" "$here/build/resources/samples/wine.asc" "$@"
