#!/usr/bin/env bash
# Builds everything and runs every test, in one build with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, so that memory, undefined-behaviour faults and leaks of ours fail the run
# (tests/lsan.supp lists what Qt and the system libraries keep until the program ends).
# --release runs the same tests on the optimised build that ./run.sh uses instead.
# Extra arguments go to ctest: ./test.sh -L '^test_sales$' runs one module's tests.
set -euo pipefail
cd "$(dirname "$0")"
flavour=asan
if [ "${1:-}" = "--release" ]; then
  flavour=release
  shift
fi
scripts/setup.sh "$flavour"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "build/$flavour" --output-on-failure -j "${NEXOR_JOBS:-$(nproc)}" "$@"
