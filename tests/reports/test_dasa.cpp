// The dasa and basic-information reports.
#include <gtest/gtest.h>

#include <string>

#include "chart/compute.h"
#include "reports/basic.h"
#include "reports/dasa.h"

namespace {

using namespace qz;
using namespace qz::reports;

// Born at J2000.0 with the Moon at 0 Aries: the first dasa, Ketu's, starts at birth.
chart::CQZDoc BornAtJ2000(double yearLength = 360.0) {
    // Every body of a new document is left as it is, so the Moon's longitude stays at its initial
    // value and no chart needs computing.
    chart::CQZDoc doc;
    doc.m_natal.dMjd = 51544.5;
    doc.m_dYearLength = yearLength;
    return doc;
}

// The search resumes one character after each match, so overlapping matches are counted too.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Vimsottari divides each of nine dasas into nine bhuktis and each of those into nine antardasas.
// At birth the first period of every level begins on the same day, so 01.01.2000 opens all three.
TEST(Dasa, Report) {
    const std::string text = DasaReport(BornAtJ2000());
    EXPECT_EQ(
        text.rfind("VIMSOTTARI DASA\r\n\r\nInitial point: 01.01.2000 12\r\n\r\nDASA KETU: 01.01.2000 - ", 0),
        0u)
        << text.substr(0, 120);
    EXPECT_NE(text.find(" (7 years)\r\n   Bhukti Ketu: 01.01.2000 - "), std::string::npos);
    // A bhukti takes its lord's share of the 120-year cycle: 7 * 7 / 120 years of 360 days are 147
    // days.
    EXPECT_NE(text.find(" (147 days)\r\n      Antardasas:\r\n      Ke: 01.01.2000 - "), std::string::npos);
    // The trailing blank keeps the title out of the count, since "VIMSOTTARI DASA" is followed by
    // a line break. "Antardasas" doesn't match because of its lower case.
    EXPECT_EQ(Count(text, "DASA "), 9);
    EXPECT_EQ(Count(text, "Bhukti "), 81);
    EXPECT_EQ(Count(text, "Antardasas:"), 81);
    // Lines indented by six blanks are the antardasas and the 81 "Antardasas:" headings. Without
    // the headings 9 * 9 * 9 = 729 remain.
    EXPECT_EQ(Count(text, "\r\n      ") - 81, 729);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");  // ends after the last antardasa
    // A year of 365.25 days still shows whole years of the dasa's length.
    EXPECT_NE(DasaReport(BornAtJ2000(365.25)).find("DASA KETU: 01.01.2000 - 01.01.2007 (7 years)"),
              std::string::npos);
}

TEST(BasicInfo, LayoutOnAComputedChart) {
    chart::CQZDoc doc;
    // A fixed moment instead of the present one keeps the chart the same from run to run. The
    // document must be filled before ComputeChart works on it.
    doc.NewDocumentAt(1700000000);
    chart::ComputeChart(doc);
    const std::string text = BasicInfoReport(doc);
    EXPECT_EQ(text.rfind("BASIC CHART INFO\r\n\r\nName: Current Event\r\nJulian day: ", 0), 0u);
    EXPECT_NE(text.find("Planet   Pl  Longitude (Vedic)   Hm   Nav  Naksatra     Pada\r\n"),
              std::string::npos);
    EXPECT_EQ(Count(text, "--------------------------------------------------------------\r\n"), 3);
    // One line per body, Lagna to Pluto, in the fixed columns.
    const size_t first = text.find("Lagna    La  ");
    // Must be an ASSERT: substr below throws when it's given npos.
    ASSERT_NE(first, std::string::npos);
    // Each body's line has one nakshatra number behind a blank, so this counts 13 bodies. It
    // relies on no other line of the report containing " Z".
    EXPECT_EQ(Count(text, " Z"), 13);
    const std::string line = text.substr(first, text.find("\r\n", first) - first);
    // Just the length is compared, because the positions depend on the computation. The sample is
    // split after \xB0 so that the digits 34 aren't read as part of the escape.
    EXPECT_EQ(line.size(), std::string("Lagna    La  Ari 12\xB0"
                                       "34'56.78\"    H01  Ari  ASV Z01(Ke)  P1(Ma)")
                               .size());
    EXPECT_NE(text.find("\r\nGhati Lagna (GL): "), std::string::npos);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

// The fields are changed after ComputeChart so that the report prints these values and not
// computed ones.
TEST(BasicInfo, EmptyNamesAndSecondsAtSixty) {
    chart::CQZDoc doc;
    doc.NewDocumentAt(1700000000);
    chart::ComputeChart(doc);
    doc.m_strName.clear();
    doc.m_strSecondName.clear();
    // With two decimals 59.996 rounds to 60.00, and the report prints that as it is, with no carry
    // into the minutes.
    doc.m_bodies[chart::kBodySun].dSec = 59.996;
    // The stars count from 0 and print from 1, so 26 and 0 are the two ends, Z27 and Z01. Their
    // lords repeat every nine stars: 26 % 9 = 8 is Mercury, 0 is Ketu.
    doc.m_bodies[chart::kBodyMoon].nNakshatra = 26;
    doc.m_bodies[chart::kBodyMars].nNakshatra = 0;
    doc.m_bodies[chart::kBodyMars].bRetro = 1;
    const std::string text = BasicInfoReport(doc);
    // Two blanks remain when both names are empty: the one after the colon and the one between the
    // names.
    EXPECT_NE(text.find("\r\nName:  \r\n"), std::string::npos);
    EXPECT_NE(text.find("'60.00\" "), std::string::npos);
    EXPECT_NE(text.find("Z27(Me)"), std::string::npos);
    const size_t mars = text.find("Mars     Ma  ");
    ASSERT_NE(mars, std::string::npos);
    // The search starts at Mars's line, since an earlier body might also stand in the first star.
    EXPECT_NE(text.find("Z01(Ke)", mars), std::string::npos);
    // The name columns take 13 characters and a longitude such as "Ari 12°34'56.78" takes 15,
    // which leads to the closing seconds mark. The R replaces one of the four blanks before the
    // house, so the columns behind it keep their places.
    EXPECT_EQ(text.substr(mars + 13 + 15, 6), "\" R  H");
}

}  // namespace
