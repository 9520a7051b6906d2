#!/usr/bin/env bash
# Builds HexalonV3 (VST3, LV2, Standalone), installs the VST3 and LV2 into the
# user's plug-in folders and starts the Standalone when a display exists.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh

build=${HEXALON_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHEXALON_BUILD_TESTS=OFF -DHEXALON_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target HexalonV3_VST3 HexalonV3_LV2 HexalonV3_Standalone

artefacts="$build/HexalonV3_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/HexalonV3.vst3" "$HOME/.lv2/HexalonV3.lv2"
cp -r "$artefacts/VST3/HexalonV3.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/HexalonV3.lv2" "$HOME/.lv2/"
echo "Installed: $HOME/.vst3/HexalonV3.vst3 and $HOME/.lv2/HexalonV3.lv2"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting the Standalone HexalonV3"
    exec "$artefacts/Standalone/HexalonV3"
else
    echo "No display here: the Standalone was built at $artefacts/Standalone/HexalonV3 but not started."
fi
