#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them on their seeds:
#   scripts/fuzz.sh NAME [SECONDS]   one target, 60 s unless told
#   scripts/fuzz.sh all [SECONDS]    every target side by side, 5 s each unless told (CI)
# A crash, leak, hang or undefined behaviour fails the run; the input that caused it is kept
# in build-fuzz/ (or $FUZZ_BUILD_DIR) and the log printed.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: scripts/fuzz.sh NAME|all [SECONDS]" >&2; exit 2; }
bash scripts/install-deps.sh  # clang and its sanitizer run-times
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
# Without NDEBUG, so that Eigen checks every index; line tables are enough for the reports and
# keep the build short.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
flags+=" -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS="$flags" \
  -DROVANTEL_FUZZ=ON -DROVANTEL_BENCH=OFF -DROVANTEL_WERROR=OFF >/dev/null

if [ "$1" = all ]; then
  targets=()
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
  seconds=${2:-5}
  cmake --build "$BUILD_DIR" -j"${JOBS:-3}" --target fuzz
else
  targets=("$1")
  seconds=${2:-60}
  cmake --build "$BUILD_DIR" -j"${JOBS:-3}" --target "fuzz_$1"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# New inputs go to a corpus in the build folder; the seeds in the tree are only read.
run() {
  local name=$1 dirs=("$BUILD_DIR/corpus_$1")
  mkdir -p "$BUILD_DIR/corpus_$name"
  [ -d "fuzz/seeds/$name" ] && dirs+=("fuzz/seeds/$name")
  "$BUILD_DIR/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 \
    -artifact_prefix="$BUILD_DIR/$name-" "${dirs[@]}" >"$BUILD_DIR/$name.log" 2>&1
}
pids=()
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: $(grep -E '^Done [0-9]+ runs' "$BUILD_DIR/$t.log" || tail -n 1 "$BUILD_DIR/$t.log")"
  else
    failed=$((failed + 1))
    echo "fuzz_$t FAILED:"
    tail -n 60 "$BUILD_DIR/$t.log"
  fi
done
[ "$failed" -eq 0 ]
