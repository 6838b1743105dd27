#!/usr/bin/env bash
# Builds the sanitize preset (AddressSanitizer, UBSan) and runs every test on it; any report
# fails the run. QDV_BUILD_DIR moves the build folder, QDV_JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${QDV_BUILD_DIR:-build/sanitize}
jobs=${QDV_JOBS:-$(nproc)}
# Set before the build too: test discovery runs the test programs.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset sanitize -B "$dir" >/dev/null
cmake --build "$dir" -j"$jobs"
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
