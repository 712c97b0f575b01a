#!/usr/bin/env bash
# Fails on an include edge outside the allowed layer table, so the shape of the code stays:
#   engine (src/platform) <- ads <- shell <- interaction <- characters <- places <- program (app)
# A layer includes itself and the layers to its left only. Game code never includes the engine's
# internal headers (those that name a backend). Tests and benchmarks may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."
order=(platform ads shell interaction characters places)
rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
internal='^platform/(physics/PhysicsWorld\.h|render/Painter\.h|.*Internal\.h)$'
bad=0
while IFS= read -r -d '' file; do
  layer=${file#src/}
  layer=${layer%%/*}
  own=$(rank "$layer")
  [ "$own" -lt 0 ] && continue
  while IFS=: read -r line inc; do
    target=${inc%%/*}
    r=$(rank "$target")
    if [ "$r" -lt 0 ]; then
      echo "$file:$line: includes \"$inc\", which is in no layer of src/"; bad=1
    elif [ "$r" -gt "$own" ]; then
      echo "$file:$line: $layer must not include $target (\"$inc\")"; bad=1
    elif [ "$layer" != platform ] && [[ "$inc" =~ $internal ]]; then
      echo "$file:$line: game code must not include the engine's internal \"$inc\""; bad=1
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$file" |
           sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find src \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
if [ "$bad" -ne 0 ]; then
  echo "include check: edges outside the layer table (see scripts/check_includes.sh)" >&2
  exit 1
fi
