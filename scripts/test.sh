#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a plain build and an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="$(nproc)"
for preset in plain asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j"$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j"$jobs"
  echo "== $preset: shipped assets"
  "./build/$preset/playworld" --validate
done
echo "all tests passed"
