#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# A build folder made by another generator cannot be reused.
if [ -f build/plain/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/plain/CMakeCache.txt; then
  rm -rf build/plain
fi
cmake --preset plain -DPW_WERROR=OFF >/dev/null
cmake --build build/plain -j"$(nproc)" --target playworld
exec ./build/plain/playworld "$@"
