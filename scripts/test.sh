#!/usr/bin/env bash
# Checks the format, builds everything and runs every test: the suite, the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a bounded time.
# QDV_QUICK=1 runs only the plain suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The tree keeps one format (.clang-format); a drifting file fails the run before anything builds.
bash scripts/format.sh check
bash scripts/build.sh default
if [ "${QDV_QUICK:-0}" != 1 ]; then
  bash scripts/sanitize.sh
  bash scripts/fuzz.sh
fi
# The plain suite last, so its summary closes the run.
ctest --preset default -j"$(nproc)"
