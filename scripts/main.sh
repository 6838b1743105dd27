#!/usr/bin/env bash
# Builds everything and runs the main job: the command-line frame on the built-in simulated device.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh default
out=build/default/out
if [ -x "$out/qdv730-frame" ]; then
  bash scripts/demo.sh "$out/qdv730-frame"
else
  echo "qdv730-frame is not built yet; the library and its tests are:"
  ls "$out"
fi
