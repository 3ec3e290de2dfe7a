#!/usr/bin/env bash
# Builds the application and starts it. Without a display it starts under a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  exec xvfb-run -a "$root/build/src/stonewick" "$@"
fi
exec "$root/build/src/stonewick" "$@"
