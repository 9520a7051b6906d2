#!/usr/bin/env bash
# This plug-in's LV2 build beside other LV2 compressors, in one run pinned to
# one core: seconds of audio per second of CPU, stereo at 48 kHz in blocks of
# 512, every plug-in set to compress the same loud/quiet signal by 5 to 8 dB.
#
# Not part of the build or the tests. Needs lilv (liblilv-dev) when the build
# folder is configured, and the other plug-ins; on Debian:
#   apt-get install x42-plugins ardour-lv2-plugins calf-plugins zam-plugins lsp-plugins-lv2
#
#   bench/run-peer-benchmark.sh [build folder]      (default: build-tests)
#   CORE=2 ROUNDS=41 ROUND_SECONDS=30 bench/run-peer-benchmark.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-tests}"
core="${CORE:-2}"

cmake --build "$build" --target HexalonV3_LV2 Lv2PeerBenchmark >&2

bundle="$(find "$build" -type d -name HexalonV3.lv2 -print -quit)"
if [ -z "$bundle" ]; then
    echo "no HexalonV3.lv2 under $build" >&2
    exit 1
fi
export LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"

# This plug-in twice, "off", fixed release, fully processed, with the
# threshold a little lower than its own benchmark's so the loud seconds come
# down by as much as the others': first the compressor alone, as the peers
# are (Lift flat, automatic makeup off), then the full setting of its own
# benchmark (Lift bell at 1.5, automatic makeup on). JUCE names the
# parameters after their IDs: os oversampling, knob1 mix, knob3 threshold,
# knob4 ratio, knob5 attack, knob6 release, knob9 lift, AutoGain_20power
# automatic gain.
exec taskset -c "$core" "$build/bench/Lv2PeerBenchmark" \
    --seconds "${ROUND_SECONDS:-30}" --rounds "${ROUNDS:-41}" \
    --plugin "x42 darc" "http://gareus.org/oss/lv2/darc#stereo" threshold=-30 Ratio=0.45 \
    --plugin "a-comp" "urn:ardour:a-comp#stereo" thr=-21 rat=4 \
    --plugin "Calf Compressor" "http://calf.sourceforge.net/plugins/Compressor" threshold=0.1 ratio=4 \
    --plugin "ZamCompX2" "urn:zamaudio:ZamCompX2" thr=-21 rat=4 \
    --plugin "LSP Compressor" "http://lsp-plug.in/plugins/lv2/compressor_stereo" al=0.0708 cr=4 \
    --plugin "compressor alone" "urn:qwaudio:hexalonv3" \
        os=0 knob1=0 knob3=18 knob4=2 knob5=3 knob6=3 knob9=1 AutoGain_20power=0 \
    --plugin "full setting" "urn:qwaudio:hexalonv3" \
        os=0 knob1=0 knob3=18 knob4=2 knob5=3 knob6=3 knob9=1.5 AutoGain_20power=1
