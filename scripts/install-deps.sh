#!/usr/bin/env bash
# Installs the Debian packages the build needs (with --tests, also those the tests
# need; with --bench, those the benchmarks need) when any of them is missing. Safe to
# run again: it does nothing then.
set -euo pipefail

packages=(cmake g++ make pkg-config libncurses-dev)
case "${1:-}" in
  --tests) packages+=(libgtest-dev libvterm-dev libbenchmark-dev clang libclang-rt-dev valgrind
                     dpkg-dev lintian lld) ;;
  --bench) packages+=(libbenchmark-dev valgrind libgtest-dev libvterm-dev lld) ;;
esac

# Elsewhere than Debian or Ubuntu, the same things under their own names: say what they
# are and stop, rather than guess at another package manager.
if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  cat >&2 <<'TEXT'
install-deps.sh installs with apt-get (Debian, Ubuntu), which this system does not have.
Install these with your system's package manager, then build with CMake:
  the build:       a C++20 compiler (GCC 12 or Clang 15 or later), CMake 3.20 or later,
                   make, pkg-config, and ncurses with its development files (terminfo);
                   lld, where there is one, links the installed programs leaner
TEXT
  case "${1:-}" in
    --tests) cat >&2 <<'TEXT'
  the tests:       GoogleTest, libvterm, Google Benchmark, Clang with its sanitizer and
                   libFuzzer runtimes, valgrind, lld (the Debian package's check also
                   wants dpkg-dev and lintian)
TEXT
      ;;
    --bench) cat >&2 <<'TEXT'
  the benchmarks:  Google Benchmark, valgrind, GoogleTest, libvterm and lld
TEXT
      ;;
  esac
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing what is missing: ${missing[*]}" >&2
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
echo "  reading the package lists..." >&2
"${sudo[@]}" apt-get update -qq
echo "  downloading and installing..." >&2
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
