#!/usr/bin/env bash
# Builds the web page, the whole folder of it, and prints where its index.html is:
#   scripts/build-page.sh [BUILD_FOLDER]      (default build-web; the page is BUILD_FOLDER/page)
# Configures the folder the first time, for Release. `./run.sh --web` builds with it, and so
# do the tests and the page's benchmark, so that each has the folder a person gets. Says
# what it does while it configures and builds, and nothing once all is built.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
say() { printf 'build-page.sh: %s\n' "$*" >&2; }

if [[ ! -f $build/CMakeCache.txt ]]; then
  say "configuring the page's build (the first time only)"
  emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
# The build's own progress, but not the lines that only say a target is up to date.
cmake --build "$build" -j"$(nproc)" --target dazido_page 2>&1 |
  awk '/Built target|Consolidate compiler generated dependencies/ { next }
       !said { print "build-page.sh: building the page"; said = 1 }
       { print; fflush() }' >&2
echo "$(cd "$build" && pwd)/page/index.html"
