#!/usr/bin/env bash
# Renders every window of the application into docs/screenshots/, so anyone
# can see them without running the program. With Xvfb and openbox installed
# the windows are drawn on a virtual display with a window manager's frames;
# otherwise offscreen, without frames.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target screenshots -j2
mkdir -p docs/screenshots
shots=(build/tools/screenshots/screenshots docs/screenshots)
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
  display=:97
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm=$!
  trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
  sleep 1
  DISPLAY=$display QT_QPA_PLATFORM=xcb "${shots[@]}"
else
  QT_QPA_PLATFORM=offscreen "${shots[@]}"
fi
ls docs/screenshots
