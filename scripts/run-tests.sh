#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: once in a normal build,
# once with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=0

# A compiler cache makes the second run on a machine quick; without one the build just runs.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD/.." CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTINGYEBEN_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build build-asan --target tingyeben_tests tingyeben tingyeben_e2e
ctest --test-dir build-asan --output-on-failure -j2
