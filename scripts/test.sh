#!/usr/bin/env bash
# Installs the dependencies, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
WERROR=1 bash scripts/build.sh
# Every fuzz target is built (clang, sanitizers) and run a few seconds on its seeds, so that a
# build break or a crash on a known input fails here too. FUZZ=0 leaves them out.
if [ "${FUZZ:-1}" != 0 ]; then
  JOBS=$(nproc) bash scripts/fuzz.sh all "${FUZZ_SECONDS:-5}"
fi
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ctest --output-on-failure -j"$(nproc)"
