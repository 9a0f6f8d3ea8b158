#!/usr/bin/env bash
# Installs what is missing, builds the program (Release, into build/) and starts it.
# Only the window and what it opens (its clips and sounds) are built here; ./test.sh
# builds the tests, the benchmarks and the tools.
set -euo pipefail
cd "$(dirname "$0")"
say() { echo "run.sh: $*" >&2; }

say "checking the Debian packages"
scripts/bootstrap
say "configuring build/ (Release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [[ -f build/CMakeCache.txt ]] && grep -q '^BRETTWERK_WITH_QT:BOOL=OFF' build/CMakeCache.txt; then
  say "build/ was configured without Qt: building the command-line tool only"
  cmake --build build --target brettwerk-cli -j"$(nproc)"
  exec build/brettwerk-cli help
fi
say "building the program (the window, its clips and sounds); the first build takes a few minutes"
cmake --build build --target brettwerk -j"$(nproc)"
say "starting build/brettwerk"
exec build/brettwerk "$@"
