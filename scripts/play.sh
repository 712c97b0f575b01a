#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset plain >/dev/null
cmake --build build/plain -j"$(nproc)" --target playworld
exec ./build/plain/playworld "$@"
