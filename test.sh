#!/usr/bin/env bash
# Builds everything and runs every test: first the optimised build, then the
# AddressSanitizer/UndefinedBehaviorSanitizer build. Pass --quick to skip the latter.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh release
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/release --output-on-failure -j "$(nproc)"
if [ "${1:-}" != "--quick" ]; then
  scripts/setup.sh asan
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
fi
