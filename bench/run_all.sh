#!/usr/bin/env bash
# Runs every timing program in a release build, each mode in its own process.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target page_bench codepage_bench print_bench cipher_bench search_bench find_bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mb=${1:-100}
for mode in floor open open-utf8 open-utf16 convert read typing switch; do ./build-release/page_bench "$mode" "$mb"; done
./build-release/page_bench longline 1500
./build-release/page_bench burst 300
./build-release/page_bench many
./build-release/page_bench start
./build-release/codepage_bench
./build-release/print_bench 10
./build-release/print_bench line 1000000
./build-release/cipher_bench 10
./build-release/cipher_bench page 200
./build-release/search_bench
# Finding and replacing: on the harness's files when they are there (bench-peers/make-data.sh).
data=/tmp/peer-bench-data
big=$data/s2-100mb-gbk.txt
if [ -f "$big" ]; then
  ./build-release/find_bench find "$big"
  ./build-release/find_bench count "$big" 来倾门
  ./build-release/find_bench replace "$big" 绿竹 林
  ./build-release/find_bench all-pages "$data/s3"
  ./build-release/find_bench caret "$big"
  ./build-release/find_bench wrap "$data/longline-gbk.txt"
  ./build-release/find_bench wrap "$big"
else
  for mode in find count replace caret; do ./build-release/find_bench "$mode"; done
fi
rm -f /tmp/tingyeben-bench-*
