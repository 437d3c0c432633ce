#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ (Release) and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/tools/setup.sh"
qz_install_packages
"$root/tools/format-check.sh"
qz_build
cd "$root/build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --output-on-failure -j"$(nproc)"
# Bounded fuzzing runs of the chart file loader, the library reader and load-compute-report, when
# clang is present.
if [[ -x "$root/tools/fuzz.sh" ]] && command -v clang++ >/dev/null 2>&1; then
    "$root/tools/fuzz.sh"
fi
