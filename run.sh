#!/usr/bin/env bash
# Installs what is missing, builds QZ in build/ and starts the desktop program with the given arguments.
# Without a display it says so, draws a new chart's circle page to qz-chart.pdf and prints the chart's
# basic information, through the command-line tool.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/tools/setup.sh"
qz_install_packages
qz_build >/dev/null
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$root/build/src/app/qz" "$@"
fi
echo "qz: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the desktop program needs one." >&2
echo "qz: drawing a new chart's circle page to qz-chart.pdf and printing its basic information instead." >&2
"$root/build/src/cli/qzchart" render --new --page 0 -o qz-chart.pdf
exec "$root/build/src/cli/qzchart" report basic --new
