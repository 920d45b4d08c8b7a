#!/usr/bin/env bash
# Builds the programs for a Windows console and measures them under wine beside a floor
# program (bench/windows_bench.cpp): start to the first frame, the console's calls per
# frame, processor time while waiting and the peak working set. The figures land in
# build-bench/bench/windows-figures.md; with --readme they also replace those in README.md,
# between its "windows figures" markers. Other arguments go to the benchmark (--runs N,
# --quick).
set -euo pipefail
cd "$(dirname "$0")/.."

readme=false
args=()
for arg in "$@"; do
  if [[ $arg == --readme ]]; then readme=true; else args+=("$arg"); fi
done
if $readme; then scripts/readme-figures.sh check "windows figures"; fi

scripts/install-deps.sh --windows
scripts/install-deps.sh --bench
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli >/dev/null
cmake --build build-windows -j"$(nproc)" >/dev/null
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDAZIDO_BUILD_TESTS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target windows_bench >/dev/null
scripts/wine-run.sh --warm
trap 'scripts/wine-run.sh --stop' EXIT
table=build-bench/bench/windows-figures.md
build-bench/bench/windows_bench --table "$table" "${args[@]}"

if $readme; then scripts/readme-figures.sh put "windows figures" "$table"; fi
