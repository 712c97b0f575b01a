#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a plain build and an AddressSanitizer + UndefinedBehaviorSanitizer build, warnings as errors.
# The include directions between layers are checked before anything compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="$(nproc)"
bash scripts/check_includes.sh
for preset in plain asan; do
  echo "== $preset build"
  # A build folder made by another generator cannot be reused.
  if [ -f "build/$preset/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "build/$preset/CMakeCache.txt"; then
    rm -rf "build/$preset"
  fi
  cmake --preset "$preset" -DPW_WERROR=ON >/dev/null
  cmake --build "build/$preset" -j"$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j"$jobs"
  echo "== $preset: shipped assets"
  "./build/$preset/playworld" --validate
done
bash scripts/fuzz.sh
echo "all tests passed"
