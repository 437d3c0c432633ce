// Vimsottari periods and the dasa and basic-information reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/compute.h"
#include "reports/basic.h"
#include "reports/dasa.h"

namespace {

using namespace qz;
using namespace qz::reports;

chart::CQZDoc MoonAt(double lon, double yearLength = 360.0) {
    chart::CQZDoc doc;
    doc.m_bodies[chart::kBodyMoon].dLon = lon;
    doc.m_natal.dMjd = 51544.5;
    doc.m_dYearLength = yearLength;
    return doc;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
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

TEST(Dasa, Report) {
    const std::string text = DasaReport(MoonAt(0.0));
    EXPECT_EQ(
        text.rfind("VIMSOTTARI DASA\r\n\r\nInitial point: 01.01.2000 12\r\n\r\nDASA KETU: 01.01.2000 - ", 0),
        0u)
        << text.substr(0, 120);
    EXPECT_NE(text.find(" (7 years)\r\n   Bhukti Ketu: 01.01.2000 - "), std::string::npos);
    EXPECT_NE(text.find(" (147 days)\r\n      Antardasas:\r\n      Ke: 01.01.2000 - "), std::string::npos);
    EXPECT_EQ(Count(text, "DASA "), 9);
    EXPECT_EQ(Count(text, "Bhukti "), 81);
    EXPECT_EQ(Count(text, "Antardasas:"), 81);
    EXPECT_EQ(Count(text, "\r\n      ") - 81, 729);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");  // ends after the last antardasa
    // A year of 365.25 days still shows whole years of the dasa's length.
    EXPECT_NE(DasaReport(MoonAt(0.0, 365.25)).find("DASA KETU: 01.01.2000 - 01.01.2007 (7 years)"),
              std::string::npos);
}

TEST(BasicInfo, LayoutOnAComputedChart) {
    chart::CQZDoc doc;
    doc.NewDocumentAt(1700000000);
    chart::ComputeChart(doc);
    const std::string text = BasicInfoReport(doc);
    EXPECT_EQ(text.rfind("BASIC CHART INFO\r\n\r\nName: Current Event\r\nJulian day: ", 0), 0u);
    EXPECT_NE(text.find("Planet   Pl  Longitude (Vedic)   Hm   Nav  Naksatra     Pada\r\n"),
              std::string::npos);
    EXPECT_EQ(Count(text, "--------------------------------------------------------------\r\n"), 3);
    // One line per body, Lagna to Pluto, in the fixed columns.
    const size_t first = text.find("Lagna    La  ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(Count(text, " Z"), 13);
    const std::string line = text.substr(first, text.find("\r\n", first) - first);
    EXPECT_EQ(line.size(), std::string("Lagna    La  Ari 12\xB0"
                                       "34'56.78\"    H01  Ari  ASV Z01(Ke)  P1(Ma)")
                               .size());
    EXPECT_NE(text.find("\r\nGhati Lagna (GL): "), std::string::npos);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

TEST(BasicInfo, EmptyNamesAndSecondsAtSixty) {
    chart::CQZDoc doc;
    doc.NewDocumentAt(1700000000);
    chart::ComputeChart(doc);
    doc.m_strName.clear();
    doc.m_strSecondName.clear();
    doc.m_bodies[chart::kBodySun].dSec = 59.996;
    doc.m_bodies[chart::kBodyMoon].nNakshatra = 26;
    doc.m_bodies[chart::kBodyMars].nNakshatra = 0;
    doc.m_bodies[chart::kBodyMars].bRetro = 1;
    const std::string text = BasicInfoReport(doc);
    EXPECT_NE(text.find("\r\nName:  \r\n"), std::string::npos);
    EXPECT_NE(text.find("'60.00\" "), std::string::npos);
    EXPECT_NE(text.find("Z27(Me)"), std::string::npos);
    const size_t mars = text.find("Mars     Ma  ");
    ASSERT_NE(mars, std::string::npos);
    EXPECT_NE(text.find("Z01(Ke)", mars), std::string::npos);
    EXPECT_EQ(text.substr(mars + 13 + 15, 6), "\" R  H");
}

}  // namespace
