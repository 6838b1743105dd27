#!/usr/bin/env bash
# Builds everything and runs every test: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target for a bounded time. QDV_QUICK=1 runs only the
# plain suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh default
if [ "${QDV_QUICK:-0}" != 1 ]; then
  bash scripts/sanitize.sh
  bash scripts/fuzz.sh
fi
# The plain suite last, so its summary closes the run.
ctest --preset default -j"$(nproc)"
