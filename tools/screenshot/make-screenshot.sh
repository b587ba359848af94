#!/usr/bin/env bash
# Builds the screenshot tool and renders the main window after "Remplissage"
# into tools/screenshot/main-window.png, and under a dark palette into
# tools/screenshot/main-window-dark.png, on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build-screenshot}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMF_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target monformulaire_screenshot -j"${JOBS:-2}" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bin/monformulaire_screenshot" tools/screenshot/main-window.png
QT_QPA_PLATFORM=offscreen "$build/bin/monformulaire_screenshot" tools/screenshot/main-window-dark.png dark
echo "wrote tools/screenshot/main-window.png and tools/screenshot/main-window-dark.png"
