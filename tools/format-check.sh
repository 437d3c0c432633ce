#!/usr/bin/env bash
# Fails when a C++ source of the repository differs from what clang-format 14 makes of it (.clang-format).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
fmt="$(command -v clang-format-14 || command -v clang-format)"
bad=()
while IFS= read -r -d '' f; do
    "$fmt" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0)
if [[ ${#bad[@]} -gt 0 ]]; then
    echo "format: these files differ from clang-format's layout (run: clang-format -i FILE):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "format: every C++ source is formatted"
