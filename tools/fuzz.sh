#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in build-fuzz/ (ASan, UBSan and float-cast-overflow) and
# fuzzes each on a copy of its seed corpus for a bounded time: the chart file loader, the
# interpretation library reader and load-compute-report, QZ_FUZZ_SECONDS each (25 unless set), about
# 75 seconds in all. Exits non-zero when a fuzzer finds anything; its inputs are kept in
# build-fuzz/findings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${QZ_FUZZ_SECONDS:-25}"
jobs="$(( $(nproc) < 8 ? $(nproc) : 8 ))"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DQZ_FUZZ=ON -DQZ_BUILD_TESTS=OFF -DQZ_BUILD_BENCH=OFF -DQZ_BUILD_APP=OFF >/dev/null
cmake --build "$build" --target fuzz_chartfile fuzz_library fuzz_compute -j"$jobs" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# fuzz TARGET CORPUS WHAT MALLOC_LIMIT_MB [OPTIONS]
fuzz() {
    local target="$1" corpus="$2" what="$3" limit="$4"
    shift 4
    mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
    cp "$corpus/"* "$work/$target/corpus/"
    echo "Fuzzing $what for ${seconds} s"
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -malloc_limit_mb="$limit" -print_final_stats=1 \
            -artifact_prefix="$work/$target/artifacts/" "$@" "$work/$target/corpus" >"$work/$target/log" 2>&1; then
        tail -n 60 "$work/$target/log"
        mkdir -p "$build/findings"
        cp "$work/$target/artifacts/"* "$build/findings/" 2>/dev/null || true
        echo "fuzz: $target failed; inputs kept in $build/findings" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$work/$target/log" || true
}

# An allocation above the limit could only come from a length taken on trust: the inputs are far smaller.
fuzz fuzz_chartfile "$root/fuzz/corpus" "the chart file loader" 16
fuzz fuzz_library "$root/fuzz/corpus-library" "the interpretation library reader" 64 -max_len=65536
fuzz fuzz_compute "$root/fuzz/corpus" "load-compute-report" 64
