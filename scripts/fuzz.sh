#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang and sanitizers and runs them, each from its saved
# corpus (tests/fuzz/corpus/TARGET).
#
# A timed run (the default) runs each target for a bounded time. What it finds stays in the
# working corpus, build-fuzz/corpus/TARGET, so a plain run changes nothing in the source
# tree; with --merge, the inputs there that add coverage are then merged into the saved one
# (libFuzzer's -merge=1: the saved files are kept, new ones are named by their SHA-1), so
# that the next run starts where this one ended. A target that failed is not merged.
#
# A run to the plateau (--plateau) runs each target in rounds of SECONDS (default 1800),
# each round from the saved corpus as it then stands, and merges the round's finds into it;
# a target is done once a round adds no new edge and its rounds, over every run recorded in
# tests/fuzz/rounds.tsv, took --least SECONDS (default 3600) of processor time. Each round
# is recorded there, so that the time adds up from one run to the next; --readme puts the
# table of each target's time into README.md, and --table prints it.
#
# Usage: scripts/fuzz.sh [--merge] [SECONDS_PER_TARGET]                (default 60)
#        scripts/fuzz.sh --plateau [--least SECONDS] [--readme] [SECONDS_PER_ROUND] [TARGET...]
#        scripts/fuzz.sh --table [--readme]
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh [--merge] [SECONDS_PER_TARGET]   (default 60)
       scripts/fuzz.sh --plateau [--least SECONDS] [--readme] [SECONDS_PER_ROUND] [TARGET...]
       scripts/fuzz.sh --table [--readme]"
all_targets=(number_rules line_items program_path key_decoder line_editor)
build=build-fuzz
ledger=tests/fuzz/rounds.tsv

merge=false
plateau=false
readme=false
table_only=false
least=3600
seconds=
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --merge) merge=true ;;
    --plateau) plateau=true ;;
    --readme) readme=true ;;
    --table) table_only=true ;;
    --least)
      [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
      least=$2
      shift
      ;;
    -h | --help)
      echo "$usage"
      echo "  --merge    after the run, merge the inputs of build-fuzz/corpus that add coverage"
      echo "             into tests/fuzz/corpus, to be committed; without it the tree is untouched"
      echo "  --plateau  rounds of SECONDS_PER_ROUND (default 1800) per target, each merged into"
      echo "             tests/fuzz/corpus and recorded in $ledger, until a round adds no new"
      echo "             edge and the target's recorded rounds took --least (default 3600) seconds"
      echo "             of processor time"
      echo "  --readme   with --plateau, then put the table of each target's time into README.md;"
      echo "             with --table, put it there in place of printing it"
      echo "  --table    print that table from $ledger and stop"
      exit 0
      ;;
    *)
      if [[ -z $seconds && $1 =~ ^[1-9][0-9]*$ ]]; then
        seconds=$1
      elif $plateau && [[ " ${all_targets[*]} " == *" $1 "* ]]; then
        targets+=("$1")
      else
        echo "$usage" >&2
        exit 2
      fi
      ;;
  esac
  shift
done
[[ ${#targets[@]} -gt 0 ]] || targets=("${all_targets[@]}")

# The ledger has a line per round: target, when it ended, its length and the processor
# time it took (seconds), the edges the saved corpus covered before and after it, and the
# inputs it added.
#
# The table of each target's recorded time: its rounds, the processor time they took in
# all, and the last round's edges, from which it is told whether the target has reached its
# plateau.
print_table() {
  echo "| target | rounds | processor time in all | the last round: edges before, after | plateau |"
  echo "|---|---:|---:|---|---|"
  for name in "${all_targets[@]}"; do
    awk -F'\t' -v name="$name" -v least="$least" '
      $1 == name { rounds++; total += $4; last = $3; start = $5; end = $6 }
      END {
        if (rounds == 0) { printf "| `%s` | 0 | none |  | no |\n", name; exit }
        reached = (end == start && last >= 1800 && total >= least) ? "yes" : "no"
        printf "| `%s` | %d | %.1f h | %d, %d | %s |\n", name, rounds, total / 3600, start, end, reached
      }' "$ledger"
  done
}
# The table into README.md, between its "fuzzing" markers.
put_table() {
  local table
  table=$(mktemp)
  print_table >"$table"
  scripts/readme-figures.sh put "fuzzing" "$table"
  rm -f "$table"
}
if $table_only; then
  if $readme; then put_table; else print_table; fi
  exit 0
fi
if $readme && ! $plateau; then
  echo "--readme goes with --plateau or --table" >&2
  exit 2
fi
if $readme; then scripts/readme-figures.sh check "fuzzing"; fi
if $plateau; then
  seconds=${seconds:-1800}
  merge=true
else
  seconds=${seconds:-60}
fi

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

# Runs target $1 for $2 seconds over the corpus folder $3, its output to the file $4 where
# one is given. A crash makes the fuzzer exit non-zero.
fuzz() {
  local artifacts="$build/artifacts/$1"
  mkdir -p "$artifacts"
  # Marks the start of this run, so that only its own artifacts are named at the end.
  touch "$artifacts/.run-start"
  local run=("$build/tests/fuzz/$1_fuzz" "$3"
    -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0
    -artifact_prefix="$artifacts/")
  if [[ -n ${4:-} ]]; then "${run[@]}" 2>"$4"; else "${run[@]}"; fi
}

# Merges the inputs of folder $2 that add coverage into target $1's saved corpus, and says
# how many were added.
merge_into_saved() {
  local saved="tests/fuzz/corpus/$1" log="$build/merge-$1.log" before after
  before=$(find "$saved" -type f | wc -l)
  if ! "$build/tests/fuzz/$1_fuzz" -merge=1 -timeout=10 -rss_limit_mb=2048 \
      "$saved" "$2" >"$log" 2>&1; then
    echo "merge into $saved failed; see $log" >&2
    exit 1
  fi
  after=$(find "$saved" -type f | wc -l)
  echo "== $1: $((after - before)) inputs added to $saved ($after in all)"
  merged=$((after - before))
}

# The edges a run's log $1 says were covered once the corpus was read.
edges() {
  sed -n "s/^#[0-9]*[[:space:]]*INITED[[:space:]]*cov: \([0-9]*\) .*/\1/p" "$1" | tail -1
}
# The edges target $1's saved corpus covers.
saved_edges() {
  local log="$build/replay-$1.log"
  "$build/tests/fuzz/$1_fuzz" "tests/fuzz/corpus/$1" -runs=0 -timeout=10 -rss_limit_mb=2048 2>"$log" &&
    edges "$log"
}

failed=()
if $plateau; then
  touch "$ledger"
  for name in "${targets[@]}"; do
    quiet=0  # the last round of this run added no edge
    while :; do
      total=$(awk -F'\t' -v n="$name" '$1 == n { s += $4 } END { printf "%d", s }' "$ledger")
      # The plateau: a round of half an hour that added no edge, recorded last.
      last=$(awk -F'\t' -v n="$name" '$1 == n { l = $3; e = ($5 == $6) } END { print (l >= 1800 && e) ? 1 : 0 }' "$ledger")
      if (((last == 1 || quiet == 1) && total >= least)); then
        echo "== $name: done, $((total / 60)) minutes in all recorded"
        break
      fi
      # A round starts from the saved corpus alone, so that its edges are counted against it.
      work="$build/round/$name"
      rm -rf "$work"
      mkdir -p "$work"
      cp -R "tests/fuzz/corpus/$name/." "$work/"
      echo "== $name: a round of ${seconds}s ($((total / 60)) minutes so far)"
      log="$build/round-$name.log"
      # The processor time the round took, which a busy or paused machine makes less than
      # its length.
      TIMEFORMAT='%U %S'
      if ! { time fuzz "$name" "$seconds" "$work" "$log"; } 2>"$build/round-$name.time"; then
        failed+=("$name")
        break
      fi
      cpu=$(awk '{ printf "%d", $1 + $2 }' "$build/round-$name.time")
      merge_into_saved "$name" "$work"
      # Edges are counted alike before and after: by the saved corpus read once. (A fuzzing
      # run's own count also takes in edges that only the fuzzing loop reaches.)
      start=$(edges "$log")
      end=$(saved_edges "$name")
      if [[ -z $start || -z $end ]]; then
        echo "$log, or a read of the saved corpus, says nothing of the edges covered" >&2
        exit 1
      fi
      printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$(date -u +%Y-%m-%dT%H:%MZ)" "$seconds" \
        "$cpu" "$start" "$end" "$merged" >>"$ledger"
      echo "== $name: edges $start at the start, $end at the end"
      quiet=$((start == end ? 1 : 0))
    done
  done
else
  for name in "${targets[@]}"; do
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    # The saved corpus starts the working one; what the fuzzer adds stays in the build.
    cp -R "tests/fuzz/corpus/$name/." "$corpus/"
    echo "== $name: ${seconds}s"
    # The other targets still run after a crash.
    fuzz "$name" "$seconds" "$corpus" || failed+=("$name")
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
      merge_into_saved "$name" "$build/corpus/$name"
      added=$((added + merged))
    done
    if ((added > 0)); then
      echo "Commit what was added: git add tests/fuzz/corpus"
    fi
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
if $plateau; then
  echo "Commit the corpus and the rounds: git add tests/fuzz/corpus $ledger"
  if $readme; then put_table; fi
  exit 0
fi
echo "All ${#targets[@]} targets ran ${seconds}s each without a crash."
