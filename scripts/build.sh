#!/usr/bin/env bash
# Installs what is missing, then configures (once) and builds.
#   ./scripts/build.sh              the normal build, into build/
#   ./scripts/build.sh --sanitize   a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
#                                   and warnings as errors, into build-sanitize/
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
build_dir="$root/build"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir="$root/build-sanitize"
  options=(-DCMAKE_BUILD_TYPE=Debug -DSTONEWICK_SANITIZE=ON -DSTONEWICK_WARNINGS_AS_ERRORS=ON)
fi
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja "${options[@]}"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
