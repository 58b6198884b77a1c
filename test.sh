#!/usr/bin/env bash
# Builds everything and runs every test, in one build with AddressSanitizer and
# UndefinedBehaviorSanitizer, so that memory and undefined-behaviour faults fail the run.
# --release runs the same tests on the optimised build that ./run.sh uses instead.
set -euo pipefail
cd "$(dirname "$0")"
flavour=asan
[ "${1:-}" = "--release" ] && flavour=release
scripts/setup.sh "$flavour"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "build/$flavour" --output-on-failure -j "$(nproc)"
