#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the normal build (build/), then the core (rules and engine, no Qt) under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), and the
# threading tests under ThreadSanitizer (build-tsan/), and the file readers under
# libFuzzer (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

# A test without a time limit of its own gets this one (each has its own today).
limit=(--timeout 900)
status=0
echo "test.sh: building everything in build/ (tests, benchmarks, tools)" >&2
scripts/build build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure -j"$(nproc)" "${limit[@]}" || status=1

scripts/build build-asan -DCMAKE_BUILD_TYPE=Debug -DBRETTWERK_WITH_QT=OFF \
  -DBRETTWERK_SANITIZE=address,undefined
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" "${limit[@]}" || status=1

# Tests labelled "threading" once more under ThreadSanitizer.
scripts/build build-tsan -DCMAKE_BUILD_TYPE=Debug -DBRETTWERK_WITH_QT=OFF -DBRETTWERK_SANITIZE=thread
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -L threading "${limit[@]}" || status=1

# libFuzzer over the readers of outside input (clang, build-fuzz/): a fixed number of
# runs from the committed seeds; any crash, leak or sanitizer report fails.
scripts/fuzz || status=1

if ((status != 0)); then
  echo "test.sh: some tests failed" >&2
fi
exit $status
