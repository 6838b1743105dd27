#!/usr/bin/env bash
# The main road on the simulated device, in a scratch folder.
set -euo pipefail
frame=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$frame" new
"$frame" info
