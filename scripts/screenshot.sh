#!/bin/bash
# Starts a program under a virtual X server and saves a PNG of what it shows.
#   scripts/screenshot.sh [-o out.png] [-d delay_ms] [program [args...]]
# Without a program it runs the demo host. With ImageMagick's `import` the whole screen is
# captured; otherwise the program's own Qt layer grabs its active window (NEXOR_SCREENSHOT).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/screenshot.png"
delay=3000
while getopts "o:d:" opt; do
  case "$opt" in
    o) out="$OPTARG" ;;
    d) delay="$OPTARG" ;;
    *) echo "usage: $0 [-o out.png] [-d delay_ms] [program [args...]]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [ "$#" -eq 0 ]; then
  host=""
  for candidate in "$root"/build/release/host/nexor-host "$root"/build/*/host/nexor-host; do
    if [ -x "$candidate" ]; then host="$candidate"; break; fi
  done
  if [ -z "$host" ]; then
    echo "nexor-host not built; build it or name a program" >&2
    exit 1
  fi
  set -- "$host"
fi

command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed" >&2; exit 1; }
out="$(realpath -m "$out")"
rm -f "$out"

if command -v import >/dev/null; then
  # The program runs in the background of one X session; the screen is taken after the delay.
  DELAY="$delay" OUT="$out" xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    "$@" &
    pid=$!
    sleep "$(awk -v ms="$DELAY" "BEGIN { print ms / 1000 }")"
    import -window root "$OUT"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  ' screenshot "$@" || true
fi

if [ ! -s "$out" ]; then
  NEXOR_SCREENSHOT="$out" NEXOR_SCREENSHOT_DELAY="$delay" \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$@" || true
fi

if [ -s "$out" ]; then
  echo "$out"
else
  echo "no screenshot was taken" >&2
  exit 1
fi
