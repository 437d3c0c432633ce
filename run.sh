#!/usr/bin/env bash
# Installs what is missing, builds QZ in build/ and starts it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/tools/setup.sh"
qz_install_packages
qz_build >/dev/null
exec "$root/build/src/cli/qzchart" "$@"
