#!/usr/bin/env bash
# Builds for speed and runs both benchmarks: the pure core under Google Benchmark, then
# the real programs in a pseudo-terminal. Arguments go to the program benchmark
# (--runs N, --quick, --wait-ms MS, --no-callgrind).
set -euo pipefail
cd "$(dirname "$0")/.."
# The program benchmark drives the programs through the tests' pseudo-terminal driver, so the
# tests' folder is configured too.
scripts/install-deps.sh --bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDAZIDO_BUILD_TESTS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target core_bench program_bench >/dev/null
build-bench/bench/core_bench --benchmark_min_time=0.05
build-bench/bench/program_bench "$@"
