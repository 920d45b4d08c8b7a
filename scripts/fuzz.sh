#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang and sanitizers and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS_PER_TARGET]" >&2
  exit 2
fi
targets=(number_rules line_items program_path key_decoder line_editor)
build=build-fuzz

# libFuzzer comes with Clang (and its runtime package); this script installs nothing.
for tool in clang clang++; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool not found: install clang and libclang-rt-dev (the libFuzzer runtime)" >&2
    exit 1
  fi
done

# A build directory made with another compiler cannot be switched to Clang in place.
if [[ -f "$build/CMakeCache.txt" ]] &&
    ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
  echo "$build was configured with another compiler: remove it and run again" >&2
  exit 1
fi

# Every object gets coverage and sanitizers; only the *_fuzz programs link libFuzzer itself.
# The same build serves test.sh's run of the whole suite under the sanitizers, so it is
# kept quick to compile: -O1 and line tables only.
cxx_flags="-O1 -gline-tables-only -fno-omit-frame-pointer"
cxx_flags+=" -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B "$build" \
  -DCMAKE_BUILD_TYPE=None -DDAZIDO_FUZZ=ON \
  -DDAZIDO_STATIC=OFF -DDAZIDO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxx_flags" \
  >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

failed=()
for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  # The saved seeds start the working corpus; what the fuzzer adds stays in the build.
  cp -R "tests/fuzz/corpus/$name/." "$corpus/"
  # Marks the start of this run, so that only its own artifacts are named below.
  touch "$artifacts/.run-start"
  echo "== $name: ${seconds}s"
  # A crash makes the fuzzer exit non-zero; the other targets still run.
  if ! "$build/tests/fuzz/${name}_fuzz" "$corpus" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$artifacts/"; then
    failed+=("$name")
  fi
done

if ((${#failed[@]} > 0)); then
  for name in "${failed[@]}"; do
    artifacts="$build/artifacts/$name"
    echo "FAILED: $name; artifacts of this run:" >&2
    found=$(find "$artifacts" -type f ! -name .run-start -newer "$artifacts/.run-start")
    echo "${found:-  (none written)}" >&2
  done
  exit 1
fi
echo "All ${#targets[@]} targets ran ${seconds}s each without a crash."
