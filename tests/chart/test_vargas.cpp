#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>

#include "chart/compute.h"
#include "chart/qzdoc.h"
#include "chart/vargas.h"

namespace qz::chart {
namespace {

double FracOf(double x) {
    return x - std::floor(x);
}

// Circular distance between two longitudes, degrees.
double ArcBetween(double a, double b) {
    const double d = std::fabs(a - b);
    return std::fmin(d, 360.0 - d);
}

struct SampleCase {
    int chart;
    double lon;
    int sign;
    double vargaLon;
};

TEST(VargasSamples, KnownPlacements) {
    const SampleCase cases[] = {
        // 0 Aries
        {1, 0.0, 0, 0.0},
        {2, 0.0, 4, 120.0},
        {3, 0.0, 0, 0.0},
        {4, 0.0, 0, 0.0},
        {5, 0.0, 0, 0.0},
        {9, 0.0, 0, 0.0},
        {10, 0.0, 0, 0.0},
        {12, 0.0, 0, 0.0},
        {15, 0.0, 4, 120.0},
        {17, 0.0, 0, 0.0},
        {18, 0.0, 0, 0.0},
        {19, 0.0, 0, 0.0},
        {20, 0.0, 0, 0.0},
        {24, 0.0, 0, 0.0},
        // 15 Taurus
        {2, 45.0, 4, 120.0},
        {3, 45.0, 5, 165.0},
        {10, 45.0, 2, 60.0},
        {17, 45.0, 11, 341.25},
        // hora halves: odd signs Leo then Cancer, even signs Cancer then Leo
        {2, 7.5, 4, 210.0},
        {2, 15.0, 3, 300.0},
        {2, 22.5, 3, 30.0},
        {2, 30.0, 3, 300.0},
        {2, 37.5, 3, 30.0},
        {2, 52.5, 4, 210.0},
        {2, 359.0, 4, 288.0},
        // thirds and quarters
        {3, 10.0, 4, 120.0},
        {3, 20.0, 8, 240.0},
        {3, 29.0, 8, 267.0},
        {4, 7.5, 3, 90.0},
        {4, 15.0, 6, 180.0},
        {4, 22.5, 9, 270.0},
        {4, 60.0, 2, 60.0},
        // fifths: even signs from Taurus
        {5, 36.0, 5, 150.0},
        {5, 29.0, 6, 205.0},
        {5, 54.0, 7, 210.0},
        // multiples of the longitude
        {6, 50.0, 10, 300.0},
        {9, 40.0, 0, 0.0},
        {9, 43.0, 0, 27.0},
        {16, 1.0, 0, 27.0},
        // start signs by parity and quality
        {10, 30.0, 9, 270.0},
        {15, 30.0, 3, 90.0},
        {18, 30.0, 6, 180.0},
        {19, 30.0, 4, 120.0},
        {19, 60.0, 8, 240.0},
        {12, 92.5, 4, 120.0},
        {20, 31.0, 3, 90.0},
        // twelfths of a navamsa and of a dvadasamsa
        {22, 1.0, 3, 108.0},
        {22, 120.0, 0, 0.0},
        {23, 2.5, 1, 30.0},
        {23, 32.5, 2, 60.0},
        // trimsamsa, odd sign: parts begin at 0, 5, 10, 18, 25
        {17, 5.0, 10, 300.0},
        {17, 10.0, 8, 240.0},
        {17, 18.0, 2, 60.0},
        {17, 25.0, 6, 180.0},
        {17, 14.0, 8, 255.0},
        {17, 60.0 + 21.5, 2, 75.0},
        // trimsamsa, even sign: parts begin at 0, 5, 12, 20, 25
        {17, 30.0, 1, 30.0},
        {17, 35.0, 5, 150.0},
        {17, 42.0, 11, 330.0},
        {17, 50.0, 9, 270.0},
        {17, 55.0, 7, 210.0},
        {17, 38.5, 5, 165.0},
        {17, 57.5, 7, 225.0},
        // out-of-range longitudes are brought into the circle first; a longitude that is not a number,
        // or -0, counts as the start of Aries
        {1, 365.0, 0, 5.0},
        {9, -5.0, 10, 315.0},
        {9, 720.0, 0, 0.0},
        {9, std::nan(""), 0, 0.0},
        {9, -std::numeric_limits<double>::infinity(), 0, 0.0},
        {9, -0.0, 0, 0.0},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "chart " << c.chart << " lon " << c.lon);
        const VargaPosition pos = DivisionalPosition(c.chart, c.lon);
        EXPECT_EQ(pos.nSign, c.sign);
        EXPECT_NEAR(pos.dLon, c.vargaLon, 1e-9);
    }
}

// A trimsamsa part includes its lower bound; a hair below it the previous part is almost finished.
TEST(VargasSamples, TrimsamsaBoundaries) {
    const struct {
        double lon;
        int before, at;
    } cases[] = {
        {5.0, 0, 10},  {10.0, 10, 8}, {18.0, 8, 2}, {25.0, 2, 6}, {30.0, 6, 1},  {35.0, 1, 5},
        {42.0, 5, 11}, {50.0, 11, 9}, {55.0, 9, 7}, {60.0, 7, 0}, {355.0, 9, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lon);
        const VargaPosition before = DivisionalPosition(17, c.lon - 1e-9);
        const VargaPosition at = DivisionalPosition(17, c.lon);
        EXPECT_EQ(before.nSign, c.before);
        EXPECT_GT(FracOf(before.dLon / 30.0), 0.999999);
        EXPECT_EQ(at.nSign, c.at);
        EXPECT_EQ(at.dLon, 30.0 * c.at);
    }
    EXPECT_EQ(DivisionalPosition(17, std::nextafter(360.0, 0.0)).nSign, 7);  // end of Pisces: Scorpio
}

// The stretched form of each chart: 360 times the fractional part of a linear expression in lon.
using Stretched = std::function<double(double)>;

struct StretchedChart {
    int chart;
    Stretched lon;
};

const std::vector<StretchedChart>& StretchedCharts() {
    static const std::vector<StretchedChart> charts = [] {
        const auto s = [](double lon) { return std::floor(lon / 30.0); };
        const auto p = [s](double lon) { return std::fmod(s(lon), 2.0); };
        const auto q = [s](double lon) { return std::fmod(s(lon), 3.0); };
        const auto times = [](double n) {
            return [n](double lon) { return 360.0 * FracOf(n * lon / 360.0); };
        };
        std::vector<StretchedChart> v = {
            {1, [](double lon) { return lon; }},
            {2, [p](double lon) { return 360.0 * FracOf(lon / 30.0 + p(lon) / 2.0 + 1.0 / 3.0); }},
            {3,
             [s](double lon) {
                 const double k = std::floor(lon / 10.0);
                 return 360.0 * FracOf(lon / 120.0 - k / 12.0 + std::fmod(k, 3.0) / 3.0 + s(lon) / 12.0);
             }},
            {4,
             [s](double lon) {
                 const double k = std::floor(lon / 7.5);
                 return 360.0 * FracOf(lon / 90.0 - k / 12.0 + std::fmod(k, 4.0) / 4.0 + s(lon) / 12.0);
             }},
            {6, times(6)},
            {7, times(7)},
            {8, times(8)},
            {9, times(9)},
            {10,
             [s, p](double lon) {
                 return 360.0 * FracOf(10 * lon / 360 - 9 * s(lon) / 12 + 2 * p(lon) / 3);
             }},
            {11, times(11)},
            {12, [s](double lon) { return 360.0 * FracOf(12 * lon / 360 - 11 * s(lon) / 12); }},
            {13, times(16)},
            {14, times(20)},
            {15,
             [s, p](double lon) {
                 return 360.0 * FracOf(24 * lon / 360 - 2 * s(lon) - p(lon) / 12 + 1.0 / 3);
             }},
            {16, times(27)},
            {18,
             [s, p](double lon) { return 360.0 * FracOf(40 * lon / 360 - 10 * s(lon) / 3 + p(lon) / 2); }},
            {19,
             [s, q](double lon) { return 360.0 * FracOf(45 * lon / 360 - 15 * s(lon) / 4 + q(lon) / 3); }},
            {20, [s](double lon) { return 360.0 * FracOf(60 * lon / 360 - 59 * s(lon) / 12); }},
            {21, times(81)},
            {22, [](double lon) { return 360.0 * FracOf(std::floor(3 * lon / 10) / 12 + 108 * lon / 360); }},
            {23,
             [s](double lon) {
                 return 360.0 * FracOf(144 * lon / 360 - 143 * s(lon) / 12 + std::floor(lon / 2.5) / 12);
             }},
            {24, [s](double lon) { return 360.0 * FracOf(150 * lon / 360 - 149 * s(lon) / 12); }},
        };
        return v;
    }();
    return charts;
}

// Sign the stretched form gives (D-2 by the half circle: Leo is [120, 300)).
int StretchedSign(int chart, double vargaLon) {
    if (chart == 2) return vargaLon >= 120.0 && vargaLon < 300.0 ? 4 : 3;
    return static_cast<int>(vargaLon / 30.0) % 12;
}

TEST(VargasStretched, AgreesAroundTheCircle) {
    for (const StretchedChart& c : StretchedCharts()) {
        for (int i = 0; i < 1500; ++i) {
            const double lon = std::fmod(0.0137 + i * 0.2399713, 360.0);
            SCOPED_TRACE(testing::Message() << "chart " << c.chart << " lon " << lon);
            const double expected = c.lon(lon);
            const VargaPosition pos = DivisionalPosition(c.chart, lon);
            ASSERT_LT(ArcBetween(pos.dLon, expected), 1e-8);
            ASSERT_GE(pos.dLon, 0.0);
            ASSERT_LT(pos.dLon, 360.0);
            if (std::fabs(FracOf(expected / 30.0 + 0.5) - 0.5) > 1e-8) {  // not on a sign cusp
                ASSERT_EQ(pos.nSign, StretchedSign(c.chart, expected));
            }
        }
    }
}

// Every division boundary that is an exact binary number: the new part begins exactly at the start of
// its sign, the sign being the one the stretched form gives just inside the part, and a hair before
// the boundary the previous part is nearly at its end.
TEST(VargasStretched, DivisionBoundaries) {
    for (const StretchedChart& c : StretchedCharts()) {
        const int n = kVargaDivisor[c.chart];
        for (int s = 0; s < 12; ++s) {
            for (int i = 0; i < n; ++i) {
                const int den = n / std::gcd(30 * i, n);
                if ((den & (den - 1)) != 0) continue;  // 30 i / n is not exact in binary
                const double boundary = 30.0 * s + 30.0 * i / n;
                SCOPED_TRACE(testing::Message() << "chart " << c.chart << " at " << boundary);
                const VargaPosition at = DivisionalPosition(c.chart, boundary);
                ASSERT_EQ(std::fmod(at.dLon, 30.0), 0.0);
                ASSERT_EQ(at.nSign, StretchedSign(c.chart, c.lon(boundary + 1e-7)));
                if (boundary > 0.0) {
                    const VargaPosition before = DivisionalPosition(c.chart, boundary - 1e-9);
                    ASSERT_GT(FracOf(before.dLon / 30.0), 0.9999);
                }
            }
        }
    }
}

// Longitudes a rounding error short of a sign's end stay valid positions.
TEST(VargasStretched, EndOfSignStaysInRange) {
    for (int chart = 1; chart <= 24; ++chart) {
        for (int s = 1; s <= 12; ++s) {
            const VargaPosition pos = DivisionalPosition(chart, std::nextafter(30.0 * s, 0.0));
            EXPECT_GE(pos.dLon, 0.0) << chart;
            EXPECT_LT(pos.dLon, 360.0) << chart;
            EXPECT_GE(pos.nSign, 0) << chart;
            EXPECT_LE(pos.nSign, 11) << chart;
        }
    }
}

class VargasRecord : public testing::Test {
  protected:
    void SetUp() override {
        doc = std::make_unique<CQZDoc>();
        const double lons[kSignedBodies] = {100.3, 15.0,  222.2, 299.99, 45.0,  181.0, 3.3,
                                            333.3, 59.9,  239.9, 12.0,   150.0, 270.5, 5.0,
                                            77.7,  128.0, 301.0, 46.5,   359.5};
        for (int b = 0; b < kSignedBodies; ++b) {
            CBodyRecord& rec = doc->m_bodies[b];
            rec.dLon = lons[b];
            rec.nSign = static_cast<int>(lons[b] / 30.0);
            rec.nHouse = (rec.nSign - static_cast<int>(lons[0] / 30.0) + 24) % 12;
        }
        for (int b = 0; b < kSignedBodies; ++b) ComputeDivisionalCharts(*doc, b);
    }
    std::unique_ptr<CQZDoc> doc;
};

TEST_F(VargasRecord, EntriesMatchThePureFunction) {
    for (int b = 0; b < kSignedBodies; ++b) {
        const CBodyRecord& rec = doc->m_bodies[b];
        EXPECT_EQ(rec.aCharts[1].dLon, rec.dLon);
        EXPECT_EQ(int(rec.aCharts[1].nSign), rec.nSign);
        EXPECT_EQ(int(rec.aCharts[1].nHouse), rec.nHouse);
        for (int k = 2; k <= 24; ++k) {
            SCOPED_TRACE(testing::Message() << "body " << b << " chart " << k);
            const VargaPosition pos = DivisionalPosition(k, rec.dLon);
            EXPECT_EQ(rec.aCharts[k].dLon, pos.dLon);
            EXPECT_EQ(int(rec.aCharts[k].nSign), pos.nSign);
            const int lagnaSign = doc->m_bodies[0].aCharts[k].nSign;
            EXPECT_EQ(int(rec.aCharts[k].nHouse), (pos.nSign - lagnaSign + 12) % 12);
        }
        EXPECT_EQ(rec.dNavLon, rec.aCharts[9].dLon);
        EXPECT_EQ(rec.nNavSign, int(rec.aCharts[9].nSign));
        EXPECT_EQ(rec.nNavHouse, int(rec.aCharts[9].nHouse));
    }
}

TEST_F(VargasRecord, LagnaHousesAreTheFirst) {
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(int(doc->m_bodies[0].aCharts[k].nHouse), 0) << k;
    EXPECT_EQ(doc->m_bodies[0].nNavHouse, 0);
}

// Through the whole computation: every chart body, the special lagnas and Mandi and Gulika included,
// is placed in all 24 charts with houses from the Lagna of the same chart.
TEST(VargasChart, EveryBodyInEveryChart) {
    auto doc = std::make_unique<CQZDoc>();
    doc->NewDocumentAt(1700000000);  // 14 November 2023
    for (int b = 0; b < kSignedBodies; ++b) {
        const CBodyRecord& rec = doc->m_bodies[b];
        for (int k = 2; k <= 24; ++k) {
            SCOPED_TRACE(testing::Message() << "body " << b << " chart " << k);
            const VargaPosition pos = DivisionalPosition(k, rec.dLon);
            ASSERT_EQ(rec.aCharts[k].dLon, pos.dLon);
            ASSERT_EQ(int(rec.aCharts[k].nSign), pos.nSign);
            ASSERT_EQ(int(rec.aCharts[k].nHouse),
                      (pos.nSign - DivisionalSign(k, doc->m_bodies[0].dLon) + 12) % 12);
        }
        EXPECT_EQ(rec.nNavSign, DivisionalSign(9, rec.dLon)) << b;
    }
}

}  // namespace
}  // namespace qz::chart
