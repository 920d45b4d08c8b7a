#!/usr/bin/env bash
# Builds the programs and starts the main menu from the folder that holds them.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target dazido_programs >/dev/null
cd build/bin
exec ./DAZIDO.EXE "$@"
