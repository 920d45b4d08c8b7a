#!/usr/bin/env bash
# Builds everything and runs every test: the suite, then the same suite built with Clang
# under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a few
# seconds (FUZZ_SECONDS; scripts/fuzz.sh runs them longer); then the web page, with the
# core's tests under node and the page's tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDAZIDO_BUILD_TESTS=ON -DDAZIDO_REQUIRE_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/fuzz.sh "${FUZZ_SECONDS:-5}"
cmake --build build-fuzz -j"$(nproc)"
ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DDAZIDO_REQUIRE_TESTS=ON >/dev/null
# The page as ./run.sh --web builds it, in the same folder; then the page's tests.
scripts/build-page.sh build-web >/dev/null
cmake --build build-web -j"$(nproc)"
ctest --test-dir build-web --output-on-failure -j"$(nproc)"
