#!/usr/bin/env bash
# Builds for speed and runs both benchmarks: the pure core under Google Benchmark, then
# the real programs in a pseudo-terminal beside an ncurses program. The program benchmark's
# figures land in build-bench/bench/figures.md; with --readme they also replace those in
# README.md, between its "figures" markers. Other arguments go to the program benchmark
# (--runs N, --quick, --wait-ms MS, --no-callgrind).
set -euo pipefail
cd "$(dirname "$0")/.."

readme=false
args=()
for arg in "$@"; do
  if [[ $arg == --readme ]]; then readme=true; else args+=("$arg"); fi
done
if $readme; then scripts/readme-figures.sh check figures; fi

# The program benchmark drives the programs through the tests' pseudo-terminal driver, so the
# tests' folder is configured too.
scripts/install-deps.sh --bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDAZIDO_BUILD_TESTS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target core_bench program_bench >/dev/null
build-bench/bench/core_bench --benchmark_min_time=0.05
table=build-bench/bench/figures.md
build-bench/bench/program_bench --table "$table" "${args[@]}"

if $readme; then scripts/readme-figures.sh put figures "$table"; fi
