#!/usr/bin/env bash
# Builds everything and runs every test: the suite, then the same suite built with Clang
# under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a few
# seconds (FUZZ_SECONDS; scripts/fuzz.sh runs them longer); then the web page, with the
# core's tests under node and the page's tests in headless Chromium; then the build for a
# Windows console, cross-built with mingw-w64, with its tests under wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDAZIDO_BUILD_TESTS=ON -DDAZIDO_REQUIRE_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
# The tests of the Windows programs under wine (label wine) wait for their build, below.
ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)" -LE wine
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
cmake --build build-fuzz -j"$(nproc)"
ctest --test-dir build-fuzz --output-on-failure --no-tests=error -j"$(nproc)" -LE wine
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DDAZIDO_REQUIRE_TESTS=ON >/dev/null
# The page as ./run.sh --web builds it, in the same folder; then the page's tests.
scripts/build-page.sh build-web >/dev/null
cmake --build build-web -j"$(nproc)"
ctest --test-dir build-web --output-on-failure --no-tests=error -j"$(nproc)"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DDAZIDO_BUILD_TESTS=ON -DDAZIDO_REQUIRE_TESTS=ON --no-warn-unused-cli >/dev/null
cmake --build build-windows -j"$(nproc)"
# One wine prefix and one wine server for all of them; the server is ended after.
scripts/wine-run.sh --warm
trap 'scripts/wine-run.sh --stop' EXIT
ctest --test-dir build-windows --output-on-failure --no-tests=error -j"$(nproc)"
# The Windows programs in a pseudo-terminal under wine, read back as in the terminal, one
# at a time: each starts a program under wine at every hand-over.
ctest --test-dir build --output-on-failure --no-tests=error -L wine
