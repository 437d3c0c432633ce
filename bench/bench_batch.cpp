// qzchart batch's driver on 1, 2, 4, 8 and every thread: charts per second from CSV rows in memory to
// CSV rows written to /dev/null, each row a new chart from its date, time, place and zone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <thread>

#include "cli/batch.h"

namespace {

// Random births (a fixed generator): dates over four centuries, places in both hemispheres.
std::string BirthRows(int count) {
    std::string csv = "name,date,time,lat,lon,zone,dst\n";
    unsigned long long s = 99;
    const auto next = [&s](int n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((s >> 33) % static_cast<unsigned long long>(n));
    };
    for (int i = 0; i < count; ++i) {
        char row[128];
        std::snprintf(row, sizeof row, "P%d,%04d-%02d-%02d,%02d:%02d,%d%c%02d,%d%c%02d,%d,%s\n", i,
                      1800 + next(400), 1 + next(12), 1 + next(28), next(24), next(60), next(70),
                      "ns"[next(2)], next(60), next(180), "ew"[next(2)], next(60), next(13),
                      next(4) == 0 ? "1" : "");
        csv += row;
    }
    return csv;
}

void BM_BatchCsv(benchmark::State& state) {
    constexpr int kRows = 200000;  // enough blocks that filling and draining the pipeline is a small part
    static const std::string input = BirthRows(kRows);
    qz::cli::BatchSettings settings;
    settings.columns = qz::cli::DefaultColumns();
    settings.threads = static_cast<int>(state.range(0));
    settings.now = 1700000000;
    std::FILE* sink = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
        const qz::cli::BatchOutcome outcome = qz::cli::RunBatchStreams(in, sink, stderr, settings);
        std::fclose(in);
        if (outcome.rows != kRows || outcome.failed != 0) state.SkipWithError("rows lost or failed");
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["threads"] = static_cast<double>(settings.threads);
}
BENCHMARK(BM_BatchCsv)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
