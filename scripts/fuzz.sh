#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang and sanitizers and runs each for a bounded time,
# starting from its saved corpus (tests/fuzz/corpus/TARGET). What runs find stays in the
# working corpus, build-fuzz/corpus/TARGET, so a plain run changes nothing in the source
# tree; with --merge, the inputs there that add coverage are then merged into the saved one
# (libFuzzer's -merge=1: the saved files are kept, new ones are named by their SHA-1),
# so that the next run starts where this one ended. A target that failed is not merged.
# Usage: scripts/fuzz.sh [--merge] [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh [--merge] [SECONDS_PER_TARGET]   (default 60)"
merge=false
seconds=60
seconds_given=false
for arg in "$@"; do
  case "$arg" in
    --merge) merge=true ;;
    -h | --help)
      echo "$usage"
      echo "  --merge  after the run, merge the inputs of build-fuzz/corpus that add coverage"
      echo "           into tests/fuzz/corpus, to be committed; without it the tree is untouched"
      exit 0
      ;;
    *)
      if $seconds_given || ! [[ "$arg" =~ ^[1-9][0-9]*$ ]]; then
        echo "$usage" >&2
        exit 2
      fi
      seconds="$arg"
      seconds_given=true
      ;;
  esac
done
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
  # The saved corpus starts the working one; what the fuzzer adds stays in the build.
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

# Only inputs that add coverage go into the saved corpus; the saved ones all stay. Every
# working input ran clean in this run (libFuzzer replays them all first), so a failed
# target is left out: its finds would be merged against a fault.
if $merge; then
  added=0
  for name in "${targets[@]}"; do
    if [[ " ${failed[*]-} " == *" $name "* ]]; then
      echo "== $name: not merged, the run failed"
      continue
    fi
    saved="tests/fuzz/corpus/$name"
    before=$(find "$saved" -type f | wc -l)
    log="$build/merge-$name.log"
    if ! "$build/tests/fuzz/${name}_fuzz" -merge=1 -timeout=10 -rss_limit_mb=2048 \
        "$saved" "$build/corpus/$name" >"$log" 2>&1; then
      echo "merge into $saved failed; see $log" >&2
      exit 1
    fi
    after=$(find "$saved" -type f | wc -l)
    echo "== $name: $((after - before)) inputs added to $saved ($after in all)"
    added=$((added + after - before))
  done
  if ((added > 0)); then
    echo "Commit what was added: git add tests/fuzz/corpus"
  fi
fi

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
