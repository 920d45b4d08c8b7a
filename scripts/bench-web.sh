#!/usr/bin/env bash
# Builds the page for speed and runs its benchmark in headless Chromium, beside a floor
# page that only shows the menu's first frame in the same widget, opened from disk and
# served from 127.0.0.1, with Lighthouse's audits of the served page. Usage:
#   scripts/bench-web.sh [build folder] [--readme] [--quick] [--runs N] [--lighthouse-runs N]
#                        [--handovers N] [--idle-ms MS] [--busy N] [--lighthouse-chromium PATH]
# Lighthouse runs five times on each form, in Chromium's headless shell, while one process
# keeps a core busy (--busy 0 for none), as other work on a 2-core machine would.
# The build folder is build-web, the page's own, unless given; the page is built there as
# `./run.sh --web` builds it. The figures land in <build>/bench-web/
# (figures.md, figures.json); with --readme they also replace those in README.md, between
# its "web figures" markers.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-web
readme=false
args=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --readme) readme=true ;;
    --runs|--lighthouse-runs|--handovers|--idle-ms|--chromium|--lighthouse-chromium|--busy)
      args+=("$1" "$2")
      shift
      ;;
    --*) args+=("$1") ;;
    *) build=$1 ;;
  esac
  shift
done
if $readme; then scripts/readme-figures.sh check "web figures"; fi

scripts/install-deps.sh --bench
scripts/build-page.sh "$build" >/dev/null

node bench/web/page_bench.mjs --page-dir "$build/page" --out "$build/bench-web" "${args[@]}"

if $readme; then scripts/readme-figures.sh put "web figures" "$build/bench-web/figures.md"; fi
