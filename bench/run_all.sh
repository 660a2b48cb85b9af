#!/usr/bin/env bash
# Runs every timing program in a release build, each mode in its own process.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target page_bench codepage_bench print_bench cipher_bench search_bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mb=${1:-100}
for mode in floor open open-utf8 read typing switch; do ./build-release/page_bench "$mode" "$mb"; done
./build-release/page_bench longline 1500
./build-release/page_bench burst 300
./build-release/page_bench many
./build-release/page_bench start
./build-release/codepage_bench
./build-release/print_bench 10
./build-release/cipher_bench 10
./build-release/cipher_bench page 200
./build-release/search_bench
rm -f /tmp/tingyeben-bench-*
