#!/usr/bin/env bash
# Builds the programs and starts the main menu from the folder that holds them. Says what
# it is doing while it installs, configures and builds, and nothing once all is built.
# With --web, builds the web page instead, the whole folder of it (in build-web, or in the
# folder DAZIDO_WEB_BUILD names), says where its index.html is, and opens it in the
# desktop's browser when there is one.
set -euo pipefail
cd "$(dirname "$0")"
say() { printf 'run.sh: %s\n' "$*" >&2; }

if [[ ${1:-} == --web ]]; then
  scripts/install-deps.sh --web
  page=$(scripts/build-page.sh "${DAZIDO_WEB_BUILD:-build-web}")
  echo "$page"
  if [[ $(uname) == Darwin ]]; then
    open "$page"
  elif [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]] && command -v xdg-open >/dev/null; then
    xdg-open "$page" >/dev/null 2>&1 &
  fi
  exit 0
fi

scripts/install-deps.sh  # names what it installs, when anything is missing
if [[ ! -f build/CMakeCache.txt ]]; then
  say "configuring the build (the first time only)"
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
# The build's own progress, but not the lines that only say a target is up to date.
cmake --build build -j"$(nproc)" --target dazido_programs 2>&1 |
  awk '/Built target|Consolidate compiler generated dependencies/ { next }
       !said { print "run.sh: building the programs"; said = 1 }
       { print; fflush() }' >&2
cd build/bin
exec ./DAZIDO.EXE "$@"
