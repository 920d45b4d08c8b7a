#!/usr/bin/env bash
# Installs the Debian packages the build needs (with --tests, also those the tests
# need; with --bench, those the benchmarks need; with --web, those the page needs; with
# --windows, the cross toolchain for a Windows console and wine) when
# any of them is missing, and the page's npm packages as its lockfile pins them (with
# --bench, also Lighthouse for the page's benchmark, as bench/web's lockfile pins it). Safe
# to run again: it does nothing then.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libncurses-dev)
# The page: Emscripten, GoogleTest's sources for the core's tests under node, Chromium for
# the page's tests and benchmarks, and node with npm where there is none yet.
web_packages=(emscripten googletest chromium fonts-dejavu-core)
command -v node >/dev/null || web_packages+=(nodejs)
command -v npm >/dev/null || web_packages+=(npm)
# Windows: the cross toolchain, wine to run what it builds, and wixl and msitools for its
# installer.
windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64
                  wixl msitools zip)
web=false
bench=false
# The page's screen reader test: Orca, speaking through speech-dispatcher and espeak-ng, on
# a desktop of its own (an X server in memory, a window manager, a session bus, the
# accessibility bus) with keys typed by xdotool.
reader_packages=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng xvfb xauth dbus-x11
                 openbox at-spi2-core libglib2.0-bin gsettings-desktop-schemas xdotool)
case "${1:-}" in
  --tests) packages+=(libgtest-dev libvterm-dev libbenchmark-dev clang libclang-rt-dev valgrind
                     dpkg-dev lintian lld "${web_packages[@]}" "${reader_packages[@]}"
                     "${windows_packages[@]}")
           web=true ;;
  # Lighthouse runs in Chromium's headless shell: the same engine without the desktop
  # browser's own pages.
  --bench) packages+=(libbenchmark-dev valgrind libgtest-dev libvterm-dev lld chromium-headless-shell
                     "${web_packages[@]}")
           web=true
           bench=true ;;
  --web) packages+=("${web_packages[@]}")
         web=true ;;
  # The programs for a Windows console, cross-built with mingw-w64 (x86-64, posix threads)
  # and tested under wine.
  --windows) packages+=("${windows_packages[@]}") ;;
esac

# The page's npm packages (the terminal widget, and the browser driver of its tests), as
# web/package-lock.json pins them; installed again only when the lockfile changes.
install_npm_packages() {
  $web || return 0
  install_npm_folder web "the page's npm packages"
  $bench || return 0
  install_npm_folder bench/web "Lighthouse, for the page's benchmark"
}
install_npm_folder() {
  local stamp=$1/node_modules/.package-lock.json
  [[ -f $stamp && ! $1/package-lock.json -nt $stamp ]] && return 0
  echo "Installing $2 ($1/package-lock.json)" >&2
  npm ci --prefix "$1" --no-audit --no-fund --loglevel=error </dev/null >&2
}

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
                   wants dpkg-dev and lintian); for the page's screen reader test Orca,
                   speech-dispatcher with espeak-ng, Xvfb, dbus-launch, openbox, the AT-SPI
                   bus and xdotool; for the Windows build mingw-w64 (x86-64, posix
                   threads) and wine
TEXT
      ;;
    --windows) cat >&2 <<'TEXT'
  Windows:         mingw-w64 for x86-64 with posix threads, wine (64-bit), and msitools
                   with wixl for the installer
TEXT
      ;;
    --bench) cat >&2 <<'TEXT'
  the benchmarks:  Google Benchmark, valgrind, GoogleTest, libvterm and lld, and for the
                   page's audits Chromium's headless shell
TEXT
      ;;
  esac
  if $web; then cat >&2 <<'TEXT'
  the web page:    Emscripten, GoogleTest's sources, Chromium, node and npm; then
                   `npm ci --prefix web` for the terminal widget and the browser driver
TEXT
  fi
  if $bench; then cat >&2 <<'TEXT'
                   and `npm ci --prefix bench/web` for Lighthouse
TEXT
  fi
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  install_npm_packages
  exit 0
fi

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
install_npm_packages
