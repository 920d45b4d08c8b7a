#!/usr/bin/env bash
# The benchmarks' tables in README.md, each between its own pair of markers:
#   scripts/readme-figures.sh check LABEL         fails unless README.md has the markers
#   scripts/readme-figures.sh put LABEL TABLE     replaces what stands between them by TABLE
# LABEL names the markers: "figures" is <!-- figures: begin --> ... <!-- figures: end -->.
set -euo pipefail
cd "$(dirname "$0")/.."

what=$1
label=$2
begin="<!-- $label: begin -->"
end="<!-- $label: end -->"
if ! { grep -qF "$begin" README.md && grep -qF "$end" README.md; }; then
  echo "README.md has no \"$label\" markers to put the table between" >&2
  exit 1
fi
[[ $what == check ]] && exit 0

table=$3
awk -v begin="$begin" -v end="$end" -v table="$table" '
  $0 == begin { print; while ((getline line < table) > 0) print line; inside = 1; next }
  $0 == end { inside = 0 }
  !inside' README.md >README.md.new
mv README.md.new README.md
echo "README.md has the $label of this run" >&2
