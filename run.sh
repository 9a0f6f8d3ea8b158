#!/usr/bin/env bash
# Installs what is missing, builds Brettwerk (Release, into build/) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap
scripts/build build -DCMAKE_BUILD_TYPE=Release
if [[ -x build/brettwerk ]]; then
  exec build/brettwerk "$@"
else
  exec build/brettwerk-cli help
fi
