// The atlas: place searches on the whole database, and the offset of a zone at a local clock reading.
#include <benchmark/benchmark.h>

#include <memory>

#include "places/atlas.h"
#include "places/zones.h"

namespace {

using qz::places::Atlas;

const Atlas& TheAtlas() {
    static const std::unique_ptr<Atlas> atlas = Atlas::Open(QZ_BENCH_ATLAS);
    return *atlas;
}

void SearchAtlas(benchmark::State& state, const char* query) {
    const Atlas& atlas = TheAtlas();
    for (auto _ : state) benchmark::DoNotOptimize(atlas.Search(query));
}

// What a completion field sends from the third letter on, and fuller queries.
BENCHMARK_CAPTURE(SearchAtlas, ThreeLetters, "lon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAtlas, CommonPrefix, "san")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAtlas, TwoWords, "new y")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAtlas, WithCountry, "London, Canada")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAtlas, Russian, "Моск")->Unit(benchmark::kMillisecond);

// The place nearest to typed coordinates: in a city, and far out at sea, where the search widens to
// every place.
void NearestPlace(benchmark::State& state, double lat, double lon) {
    const Atlas& atlas = TheAtlas();
    for (auto _ : state) benchmark::DoNotOptimize(atlas.Nearest(lat, lon));
}
BENCHMARK_CAPTURE(NearestPlace, London, 51.5, -0.12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NearestPlace, Siberia, 66.0, 110.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NearestPlace, SouthPacific, -50.0, -120.0)->Unit(benchmark::kMillisecond);

void OffsetLookup(benchmark::State& state) {
    const qz::places::LocalTime t{1941, 6, 15, 12, 0, 0};
    qz::places::OffsetAt("Europe/London", t);  // the zone's file is read once
    for (auto _ : state) benchmark::DoNotOptimize(qz::places::OffsetAt("Europe/London", t));
}
BENCHMARK(OffsetLookup);

void OffsetLookupByRule(benchmark::State& state) {
    const qz::places::LocalTime t{2100, 7, 4, 12, 0, 0};
    qz::places::OffsetAt("America/New_York", t);
    for (auto _ : state) benchmark::DoNotOptimize(qz::places::OffsetAt("America/New_York", t));
}
BENCHMARK(OffsetLookupByRule);

}  // namespace
