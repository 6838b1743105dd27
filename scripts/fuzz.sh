#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer, UBSan) and runs every fuzz program
# for a bounded time on a scratch copy of its seed corpus; any crash, leak, hang or sanitizer
# report fails the run and its input is kept under <build>/findings/.
#   QDV_FUZZ_SECONDS  seconds per program (default 20)
#   QDV_BUILD_DIR     build folder (default build/fuzz)
#   QDV_JOBS          parallel build jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${QDV_FUZZ_SECONDS:-20}
dir=${QDV_BUILD_DIR:-build/fuzz}
jobs=${QDV_JOBS:-$(nproc)}

QDV_WITH_CLANG=1 bash scripts/setup.sh
cmake --preset fuzz -B "$dir" >/dev/null
cmake --build "$dir" --target qdv_fuzz -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$dir/findings"
failed=()
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  program="$dir/out/fuzz_$name"
  if [ ! -x "$program" ]; then
    echo "fuzz: no program for the corpus $corpus" >&2
    failed+=("$name")
    continue
  fi
  mkdir -p "$work/$name" "$findings"
  cp -r "$corpus". "$work/$name/"
  echo "== fuzz_$name: ${seconds} s"
  dict=(); [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  if ! "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$findings/$name-" "$work/$name" >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log"
    echo "fuzz: fuzz_$name found a fault; reproduce with: $program $findings/$name-*" >&2
    failed+=("$name")
  else
    grep -E '^(Done|stat::number_of_executed_units)' "$work/$name.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings"
