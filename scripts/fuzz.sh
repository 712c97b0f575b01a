#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and gives each data reader SECONDS (default 30) of fuzzing, starting from a copy of its seed
# corpus in fuzz/corpus/, after running the inputs kept in fuzz/regressions/ once. Fails if any
# target crashes, trips a sanitizer, leaks, runs out of memory or hangs; the report's first frames
# and the path of the input that did it are printed, and the scratch folder holding it is kept.
#   bash scripts/fuzz.sh [SECONDS]
# PW_FUZZ_CXX picks another clang (clang++-16); PW_FUZZ_KEEP=1 keeps the scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
targets=(scene template clip controller sprites services script prefs)
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
build=build/fuzz

bash scripts/deps.sh
cxx="${PW_FUZZ_CXX:-clang++}"
cxx_path="$(command -v "$cxx")" || { echo "fuzz: no $cxx" >&2; exit 2; }
# A build folder made by another generator or compiler cannot be reused.
if [ -f "$build/CMakeCache.txt" ] && { ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt" ||
     ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx_path" "$build/CMakeCache.txt"; }; then
  rm -rf "$build"
fi
echo "== fuzz build ($cxx)"
cmake --preset fuzz -DCMAKE_CXX_COMPILER="$cxx_path" >/dev/null
cmake --build "$build" -j"$jobs"

# Logs and saved inputs go to $work; the targets write every input to a file, in memory where it can be.
work="$(mktemp -d "${TMPDIR:-/tmp}/pw-fuzz.XXXXXX")"
files="$(mktemp -d /dev/shm/pw-fuzz.XXXXXX 2>/dev/null || mktemp -d "$work/files.XXXXXX")"
cleanup() {
  rm -rf "$files"
  [ "${PW_FUZZ_KEEP:-0}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
limits=(-timeout=10 -rss_limit_mb=2048)

# The first report in a log and the ten frames under it.
report() {
  awk '/ERROR: |runtime error|ALARM: / && !seen { seen = 1; print; n = 0; next }
       seen && /^ *#[0-9]+ / && n < 10 { print; n++ }' "$1" >&2
}

failed=()
summary=()
for t in "${targets[@]}"; do
  bin="$build/fuzz_$t"
  dir="$work/$t"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$files/$t"
  opts=("${limits[@]}" -artifact_prefix="$dir/artifacts/")
  [ "$t" != prefs ] && opts+=(-dict=fuzz/json.dict)
  # Sprites are never freed by design, so every input would set off a full (slow) leak scan.
  [ "$t" = sprites ] && opts+=(-detect_leaks=0)
  # The targets keep their scratch files under TMPDIR; a crashed one cannot clean up after itself.
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    if ! TMPDIR="$files/$t" "$bin" "${opts[@]}" fuzz/regressions/"$t"/* \
         >"$dir/regressions.log" 2>&1; then
      echo "fuzz: $t: a kept reproducer fails again; log $dir/regressions.log" >&2
      report "$dir/regressions.log"
      failed+=("$t(regression)")
    fi
  fi
  cp fuzz/corpus/"$t"/* "$dir/corpus/"
  echo "== fuzz $t (${seconds}s)"
  status=0
  TMPDIR="$files/$t" "$bin" "${opts[@]}" -max_total_time="$seconds" -print_final_stats=1 "$dir/corpus" \
    >"$dir/fuzz.log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/fuzz.log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$dir/fuzz.log" | tail -n 1)
  summary+=("$t=${runs:-?}")
  if [ "$status" -ne 0 ]; then
    failed+=("$t")
    echo "fuzz: $t failed (exit $status); log $dir/fuzz.log" >&2
    report "$dir/fuzz.log"
    for f in "$dir"/artifacts/*; do [ -e "$f" ] && echo "fuzz: $t: input saved at $f" >&2; done
  fi
done

echo "fuzz: executions in ${seconds}s each: ${summary[*]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failing targets: ${failed[*]} (logs and inputs kept in $work)" >&2
  PW_FUZZ_KEEP=1
  exit 1
fi
echo "fuzz: no crash"
