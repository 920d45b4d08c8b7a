#!/usr/bin/env bash
# Builds the page for speed and runs its benchmark in headless Chromium, beside a floor
# page that only shows the menu's first frame in the same widget. Usage:
#   scripts/bench-web.sh [build folder] [--readme] [--quick] [--runs N] [--handovers N] [--idle-ms MS]
# The build folder is build-bench-web unless given. The figures land in <build>/bench-web/
# (figures.md, figures.json); with --readme they also replace those in README.md, between
# its "web figures" markers.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench-web
readme=false
args=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --readme) readme=true ;;
    --runs|--handovers|--idle-ms|--chromium) args+=("$1" "$2"); shift ;;
    --*) args+=("$1") ;;
    *) build=$1 ;;
  esac
  shift
done
begin='<!-- web figures: begin -->'
end='<!-- web figures: end -->'
if $readme && ! { grep -qF "$begin" README.md && grep -qF "$end" README.md; }; then
  echo "bench-web.sh: README.md has no web figures markers to put the table between" >&2
  exit 1
fi

scripts/install-deps.sh --web
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target dazido_page >/dev/null

node bench/web/page_bench.mjs --page-dir "$build/page" --out "$build/bench-web" "${args[@]}"

if $readme; then
  table=$build/bench-web/figures.md
  awk -v begin="$begin" -v end="$end" -v table="$table" '
    $0 == begin { print; while ((getline line < table) > 0) print line; inside = 1; next }
    $0 == end { inside = 0 }
    !inside' README.md >README.md.new
  mv README.md.new README.md
  echo "bench-web.sh: README.md has the web figures of this run" >&2
fi
