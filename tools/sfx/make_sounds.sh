#!/usr/bin/env bash
# Remakes every sound in assets/sounds/ from its effect file in tools/sfx/effects/.
#   tools/sfx/make_sounds.sh           write the WAVs
#   tools/sfx/make_sounds.sh --check   only compare: fails when a WAV is not what its file makes
# Needs only a C++20 compiler (CXX, default g++).
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=-o
case "${1:-}" in
  "") ;;
  --check) mode=--check ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${CXX:-g++}" -O2 -std=c++20 tools/sfx/sfx.cpp -o "$work/sfx"
"$work/sfx" "$mode" assets/sounds tools/sfx/effects/*.sfx
# A WAV with no effect file could not be remade.
for f in assets/sounds/*.wav; do
  n=$(basename "$f" .wav)
  [ -f "tools/sfx/effects/$n.sfx" ] || { echo "$f has no tools/sfx/effects/$n.sfx" >&2; exit 1; }
done
[ "$mode" = -o ] && echo "remade $(ls tools/sfx/effects/*.sfx | wc -l) sounds in assets/sounds/"
exit 0
