// The golden digest: the whole computed record of a few thousand random charts, bit for bit, against
// digests committed in tests/data/golden-charts.txt. Any change to a computed value changes a digest.
//
// Regenerate after an intended change of results (say why in the commit):
//   QZ_GOLDEN_WRITE=tests/data/golden-charts.txt build/tests/test_golden
//   QZ_GOLDEN_PRECISE_WRITE=tests/data/golden-precise-charts.txt build/tests/test_golden (the precise
//   engine's charts, whose digests also move with the Swiss Ephemeris library's version)
// Compare two builds chart by chart: QZ_GOLDEN_DUMP=DIR writes the JSON of every chart whose digest
// differs into DIR, one file per chart, for diff against the same run of the other build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../common/random_charts.h"
#include "astro/lanes.h"
#include "chart/compute.h"
#include "chart/qzdoc.h"
#include "cli/record_json.h"

namespace qz::chart {
namespace {

constexpr int kCharts = 2000;
constexpr std::uint64_t kSeed = 0x51A7C4A27u;

using qz::testing::RandomMoment;
using qz::testing::Rng;

CQZDoc RandomChart(Rng& rng) {
    CQZDoc doc;
    doc.m_tCreated = 1700000000;
    RandomMoment(rng, doc.m_natal, doc.m_natalPlace);
    if (rng.Pick(0, 3) == 0) {
        // The transit at the birth moment and place, as in every new chart.
        doc.m_transit = doc.m_natal;
        doc.m_transitPlace = doc.m_natalPlace;
    } else {
        RandomMoment(rng, doc.m_transit, doc.m_transitPlace);
    }
    doc.m_nAyanamsaType = rng.Pick(0, 3) == 0 ? rng.Pick(0, 10) : 1;
    doc.m_nYearType = rng.Pick(0, 2);
    doc.m_nGender = rng.Pick(0, 2);
    return doc;
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

std::string Hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string ChartInputs(const CQZDoc& doc) {
    std::ostringstream out;
    out << doc.FormatNatalDate() << " " << doc.FormatNatalPlace() << " / transit " << doc.FormatTransitDate()
        << " " << doc.FormatTransitPlace() << " / ayanamsa " << doc.m_nAyanamsaType << " year type "
        << doc.m_nYearType;
    return out.str();
}

// A set of charts with its digest file: how many, how each is drawn, and the variable that rewrites it.
struct GoldenSet {
    const char* file;
    const char* writeVariable;
    const char* what;
    int count;
    CQZDoc (*make)(Rng& rng);
};

// The precise engine's charts: the same random inputs, the engine chosen, the node mean or true. (Years
// beyond the engine's reach fall back to the classic series, as they do for a user.)
CQZDoc RandomPreciseChart(Rng& rng) {
    CQZDoc doc = RandomChart(rng);
    doc.m_extension.engine = 1;
    doc.m_extension.node = rng.Pick(0, 1);
    return doc;
}

const GoldenSet kClassicSet{"golden-charts.txt", "QZ_GOLDEN_WRITE", "random charts", kCharts, RandomChart};
const GoldenSet kPreciseSet{"golden-precise-charts.txt", "QZ_GOLDEN_PRECISE_WRITE",
                            "random charts of the precise engine (Debian's Swiss Ephemeris)", 300,
                            RandomPreciseChart};

// The digests of every chart of a set, against its file. compute: how each chart is computed (into a
// fresh record, or a reused one).
void ExpectGoldenDigests(const GoldenSet& set, const std::function<void(CQZDoc&)>& compute) {
    std::vector<std::string> digests;
    std::vector<std::string> jsons;
    std::vector<std::string> inputs;
    Rng rng{kSeed};
    for (int n = 0; n < set.count; ++n) {
        CQZDoc doc = set.make(rng);
        compute(doc);
        std::string json = cli::ChartJson(doc);
        digests.push_back(Hex(Fnv1a(json)));
        inputs.push_back(ChartInputs(doc));
        jsons.push_back(std::move(json));
    }

    const std::string path = std::string(QZ_TEST_DATA) + "/" + set.file;
    if (const char* out = std::getenv(set.writeVariable)) {
        std::ofstream file(out, std::ios::binary);
        file << "# FNV-1a 64 of qzchart's JSON record of " << set.count << " " << set.what
             << " (tests/golden)\n";
        for (int n = 0; n < set.count; ++n) file << n << ' ' << digests[n] << '\n';
        ASSERT_TRUE(file.good()) << "cannot write " << out;
        GTEST_SKIP() << "wrote " << out;
    }

    std::ifstream file(path);
    ASSERT_TRUE(file) << "cannot read " << path;
    std::vector<std::string> expected;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        int n = 0;
        std::string digest;
        row >> n >> digest;
        ASSERT_EQ(n, static_cast<int>(expected.size())) << "bad line in " << path << ": " << line;
        expected.push_back(digest);
    }
    ASSERT_EQ(expected.size(), digests.size()) << path;

    const char* dump = std::getenv("QZ_GOLDEN_DUMP");
    int changed = 0;
    for (int n = 0; n < set.count; ++n) {
        if (digests[n] == expected[n]) continue;
        if (++changed <= 10) ADD_FAILURE() << "chart " << n << " changed: " << inputs[n];
        if (dump != nullptr)
            std::ofstream(std::string(dump) + "/chart-" + std::to_string(n) + ".json") << jsons[n];
    }
    EXPECT_EQ(changed, 0) << changed << " of " << set.count << " charts differ";
}

void ComputeFresh(CQZDoc& doc) {
    ComputeChart(doc);
}

// On the processor's best code: the classic moments as lanes of one vector pass where it has AVX2.
TEST(Golden, EveryComputedValueOfTheRandomChartsIsUnchanged) {
    astro::SetLaneTarget(astro::BestLaneTarget());
    ExpectGoldenDigests(kClassicSet, ComputeFresh);
}

// On the code for any x86-64, whose charts take the scalar routines: the same digests.
TEST(Golden, TheScalarRoutinesGiveTheSameDigests) {
    astro::SetLaneTarget(astro::LaneTarget::kBaseline);
    ExpectGoldenDigests(kClassicSet, ComputeFresh);
    astro::SetLaneTarget(astro::BestLaneTarget());
}

TEST(Golden, EveryComputedValueOfThePreciseChartsIsUnchanged) {
    ExpectGoldenDigests(kPreciseSet, ComputeFresh);
}

// One record reused chart after chart, as qzchart batch keeps one a thread: before each chart it
// computes another (the chart before it, with the other engine and another transit), then takes the
// chart's inputs. The digests are a fresh record's.
TEST(Golden, ARecordReusedChartAfterChartGivesTheSameDigests) {
    for (const GoldenSet* set : {&kClassicSet, &kPreciseSet}) {
        SCOPED_TRACE(set->file);
        CQZDoc reused;
        ExpectGoldenDigests(*set, [&reused](CQZDoc& doc) {
            CQZDoc other = reused;
            other.m_extension.engine = 1 - doc.m_extension.engine;
            other.m_extension.node = other.m_extension.engine == 1 ? 1 : 0;
            other.m_transit.nYear = other.m_transit.nYear % 3000 + 1;
            reused.AssignInputs(other);
            ComputeChart(reused);
            reused.AssignInputs(doc);
            ComputeChart(reused);
            doc = reused;
        });
    }
}

// The charts computed four side by side (ComputeCharts), the precise ones among them (which it
// computes one by one): the same digests.
TEST(Golden, ChartsComputedSideBySideGiveTheSameDigests) {
    std::vector<CQZDoc> classic, precise;
    Rng rng{kSeed};
    for (int n = 0; n < kClassicSet.count; ++n) classic.push_back(kClassicSet.make(rng));
    rng = Rng{kSeed};
    for (int n = 0; n < kPreciseSet.count; ++n) precise.push_back(kPreciseSet.make(rng));
    std::vector<CQZDoc*> order;
    std::size_t p = 0;
    for (std::size_t c = 0; c < classic.size(); ++c) {
        order.push_back(&classic[c]);
        if (c % 7 == 3 && p < precise.size()) order.push_back(&precise[p++]);
    }
    while (p < precise.size()) order.push_back(&precise[p++]);
    ComputeCharts(order);
    std::size_t next = 0;
    ExpectGoldenDigests(kClassicSet, [&](CQZDoc& doc) { doc = classic[next++]; });
    next = 0;
    ExpectGoldenDigests(kPreciseSet, [&](CQZDoc& doc) { doc = precise[next++]; });
}

}  // namespace
}  // namespace qz::chart
