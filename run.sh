#!/usr/bin/env bash
# Builds the system and starts the demo host on the embedded demo database.
# Options after the script name go to nexor-host (--data DIR, --language N, --company N, --user NAME).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/release/host/nexor-host "$@"
fi
exec build/release/host/nexor-host "$@"
