#!/usr/bin/env bash
# Builds the system and starts the demo host on the embedded demo database.
# Options after the script name go to nexor-host (--data DIR, --database ADDRESS, --language N,
# --company N, --user NAME): --database postgresql://... starts it on a server's database.
# ./run.sh --server-demo [--large] creates the demo on a local PostgreSQL server instead
# (scripts/server_demo.sh, which takes the options after it) and prints its address.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--server-demo" ]; then
  shift
  exec scripts/server_demo.sh "$@"
fi
scripts/setup.sh release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "run.sh: there is no display (DISPLAY is not set) and xvfb-run is not installed;" \
      "run it from a desktop session, or install xvfb to run it on a virtual display." >&2
    exit 1
  fi
  cat >&2 <<'NOTE'
run.sh: there is no display (DISPLAY is not set), so nexor-host runs on a virtual display
(xvfb-run) that nobody can see: its windows and message boxes stay invisible, and the program
waits there until you stop it with Ctrl+C. Messages before the first screen are also printed here.
To see the screen:
  scripts/screenshot.sh                     saves a picture of the stock screen to screenshot.png
  NEXOR_SCREENSHOT=shot.png ./run.sh        saves a picture of the first window and ends the program
or run ./run.sh from a desktop session (or over ssh -X).
NOTE
  exec xvfb-run -a build/release/host/nexor-host "$@"
fi
exec build/release/host/nexor-host "$@"
