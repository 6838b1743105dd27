#!/usr/bin/env bash
# Formats the C++ sources with the tree's .clang-format: `scripts/format.sh` rewrites them,
# `scripts/format.sh check` only reports the files that drift and fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##' | sort)
fi
if [ "${1:-}" = check ]; then
  log=$(mktemp)
  if ! clang-format --dry-run -Werror "${files[@]}" 2>"$log"; then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$log" | cut -d: -f1 | sort -u | sed 's/^/  not formatted: /' >&2
    rm -f "$log"
    echo "format check failed: run bash scripts/format.sh" >&2
    exit 1
  fi
  rm -f "$log"
  echo "format check: ${#files[@]} files follow .clang-format"
else
  clang-format -i "${files[@]}"
fi
