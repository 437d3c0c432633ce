// Vimsottari periods: the first dasa's balance from the Moon's place and sub-periods that end exactly
// with their period.
#include <gtest/gtest.h>

#include "chart/dasa.h"
#include "chart/qzdoc.h"

namespace qz::chart {
namespace {

CQZDoc MoonAt(double lon) {
    CQZDoc doc;
    doc.m_bodies[kBodyMoon].dLon = lon;
    doc.m_natal.dMjd = 51544.5;
    doc.m_dYearLength = 360.0;
    return doc;
}

TEST(Dasa, FirstDasaFromTheMoon) {
    // clang-format off
    const struct { double lon; int k0; double balance; } cases[] = {
        {0.0, 0, 1.0},                       // Ketu from the birth moment
        {40.0 / 3.0, 1, 1.0},                // 13 deg 20': Venus
        {120.0, 0, 1.0},                     // tenth nakshatra: Ketu again
        {359.9, 8, 1.0 - 0.9925},            // Mercury, almost over
    };
    // clang-format on
    for (const auto& c : cases) {
        const DasaPeriods d = Dasas(MoonAt(c.lon));
        EXPECT_EQ(d[0].lord, c.k0) << c.lon;
        const double full = kVimsottariYears[c.k0] * 360.0;
        EXPECT_NEAR(d[0].end - d[0].start, full, 1e-9);
        EXPECT_NEAR(d[0].end - 51544.5, c.balance * full, 1e-6 * full + 0.01) << c.lon;
        for (int i = 1; i < 9; ++i) {
            EXPECT_EQ(d[i].start, d[i - 1].end);
            EXPECT_EQ(d[i].lord, (c.k0 + i) % 9);
        }
        EXPECT_NEAR(d[8].end - d[0].start, 120 * 360.0, 1e-6);
    }
}

TEST(Dasa, SubPeriodsEndExactlyWithTheirPeriod) {
    const DasaPeriods dasas = Dasas(MoonAt(0.0));
    const DasaPeriods bhuktis = SubPeriods(dasas[0]);
    EXPECT_DOUBLE_EQ(dasas[0].end - dasas[0].start, 2520.0);
    EXPECT_DOUBLE_EQ(bhuktis[0].end - bhuktis[0].start, 147.0);  // 2520 * 7 / 120
    for (const DasaPeriod& dasa : dasas) {
        const DasaPeriods b = SubPeriods(dasa);
        EXPECT_EQ(b[0].start, dasa.start);
        EXPECT_EQ(b[8].end, dasa.end);
        EXPECT_EQ(b[0].lord, dasa.lord);
        for (const DasaPeriod& bhukti : b) {
            const DasaPeriods a = SubPeriods(bhukti);
            EXPECT_EQ(a[8].end, bhukti.end);
            EXPECT_EQ(a[0].start, bhukti.start);
        }
    }
    EXPECT_DOUBLE_EQ(DasaBoundary(8, 3, 100.0, 200.0), 200.0);
    EXPECT_DOUBLE_EQ(DasaBoundary(0, 3, 100.0, 220.0), 110.0);  // Moon, 10 of 120 years
}

}  // namespace
}  // namespace qz::chart
