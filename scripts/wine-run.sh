#!/usr/bin/env bash
# Runs a program built for Windows under wine: scripts/wine-run.sh PROGRAM.EXE [ARGS...].
# CMake runs the Windows build's tests through it. The wine prefix is WINEPREFIX where that
# is set, else build-windows/wine-prefix; it is made on first use (one at a time, however
# many tests start together), and its server is kept running between programs (--warm
# makes the prefix and starts the server alone; --stop ends the server). Wine's own
# messages are off unless WINEDEBUG says otherwise; no display is needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No window of wine's own: not its crash dialog, not a desktop.
export DISPLAY=
unset WAYLAND_DISPLAY

if ! command -v wine >/dev/null; then
  echo "wine not found: scripts/install-deps.sh --windows" >&2
  exit 127
fi

make_prefix() {
  [[ -f $WINEPREFIX/.dazido-ready ]] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f $WINEPREFIX/.dazido-ready ]]; then
      # wineboot makes the prefix; wine's 32-bit half is not wanted, and says so.
      wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
      wineserver -w 9>&-
      touch "$WINEPREFIX/.dazido-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# A persistent server, and wine's own services started once by a first program with
# nothing of the caller's open: each program then starts without starting them, and none
# of them holds on to the output of the program that happened to start them (a test
# runner waits for that to close). The server's process is noted in the prefix, so that a
# server that has gone is started again.
warm() {
  (
    flock 9
    local pid
    pid=$(cat "$WINEPREFIX/.dazido-server" 2>/dev/null || true)
    if [[ -z $pid ]] || ! kill -0 "$pid" 2>/dev/null; then
      wineserver -p </dev/null >/dev/null 2>&1 9>&-
      wine cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&-
      pgrep -n -f '^/usr/lib/wine/wineserver|^wineserver' >"$WINEPREFIX/.dazido-server" || true
    fi
  ) 9>"$WINEPREFIX.lock"
}

case "${1:-}" in
  --warm)
    make_prefix
    warm
    exit 0
    ;;
  --stop)
    wineserver -k 2>/dev/null || true
    rm -f "$WINEPREFIX/.dazido-server"
    exit 0
    ;;
  "")
    echo "usage: scripts/wine-run.sh PROGRAM.EXE [ARGS...] | --warm | --stop" >&2
    exit 2
    ;;
esac
make_prefix
warm
exec wine "$@"
