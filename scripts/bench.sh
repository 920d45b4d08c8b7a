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
begin='<!-- figures: begin -->'
end='<!-- figures: end -->'
if $readme && ! { grep -qF "$begin" README.md && grep -qF "$end" README.md; }; then
  echo "bench.sh: README.md has no figures markers to put the table between" >&2
  exit 1
fi

# The program benchmark drives the programs through the tests' pseudo-terminal driver, so the
# tests' folder is configured too.
scripts/install-deps.sh --bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDAZIDO_BUILD_TESTS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target core_bench program_bench >/dev/null
build-bench/bench/core_bench --benchmark_min_time=0.05
table=build-bench/bench/figures.md
build-bench/bench/program_bench --table "$table" "${args[@]}"

if $readme; then
  awk -v begin="$begin" -v end="$end" -v table="$table" '
    $0 == begin { print; while ((getline line < table) > 0) print line; inside = 1; next }
    $0 == end { inside = 0 }
    !inside' README.md >README.md.new
  mv README.md.new README.md
  echo "bench.sh: README.md has the figures of this run" >&2
fi
