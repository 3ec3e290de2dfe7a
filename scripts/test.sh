#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless.
#   ./scripts/test.sh              the normal build
#   ./scripts/test.sh --sanitize   the Debug build with AddressSanitizer, UndefinedBehaviorSanitizer
#                                  and warnings as errors
# Further arguments go to ctest (for example -R Sales to run only the matching tests).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$root/build"
if [[ "${1:-}" == "--sanitize" ]]; then
  shift
  "$root/scripts/build.sh" --sanitize
  build_dir="$root/build-sanitize"
  # Leak reports are left out: Qt's platform plugins and fontconfig keep caches for the life of
  # the process, which would drown the project's own faults.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  "$root/scripts/build.sh"
fi
cd "$build_dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
