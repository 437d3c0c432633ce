#!/usr/bin/env bash
# Builds the chart file loader's libFuzzer target with clang++ in build-fuzz/ and fuzzes it for about
# 30 seconds on a copy of the seed corpus. Exits non-zero when the fuzzer finds anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${QZ_FUZZ_SECONDS:-30}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DQZ_FUZZ=ON -DQZ_BUILD_TESTS=OFF -DQZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_chartfile -j"$(nproc)" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp "$root/fuzz/corpus/"* "$work/corpus/"

echo "Fuzzing the chart file loader for ${seconds} s"
# An allocation above 16 MB could only come from a length taken on trust: the inputs are far smaller.
if ! "$build/fuzz/fuzz_chartfile" -max_total_time="$seconds" -malloc_limit_mb=16 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1; then
    tail -n 60 "$work/log"
    mkdir -p "$build/findings"
    cp "$work/artifacts/"* "$build/findings/" 2>/dev/null || true
    echo "fuzz: the loader failed; inputs kept in $build/findings" >&2
    exit 1
fi
grep -E '^stat::number_of_executed_units|^Done' "$work/log" || true
