// The socionics reports: the stored type's library text and the four astro-socionic rules.
#include <gtest/gtest.h>

#include <string>

#include "chart/format.h"
#include "fake_library.h"
#include "reports/interpretation.h"
#include "reports/socionics.h"

namespace {

using qz::reports::testing::FakeLibrary;
using namespace qz;
using namespace qz::reports;
using chart::CQZDoc;

// D-1 signs of the Lagna and Sun .. Saturn (indices 0..7).
CQZDoc Signs(const int (&signs)[8]) {
    CQZDoc doc;
    // Only the D-1 entry is filled: the body's own nSign, and the bodies after Saturn, keep the
    // defaults of a new CQZDoc, so the expected texts depend on aCharts[1] being the source.
    for (int b = 0; b < 8; ++b) doc.m_bodies[b].aCharts[1].nSign = static_cast<std::uint8_t>(signs[b]);
    return doc;
}

// Compares the report exactly, line breaks and column padding included. In rule 4 signs four apart
// share an aspect: Moon 3, Saturn 7 and Jupiter 11 all give Intuition, Mars 9 and Mercury 5
// Sensoric.
TEST(AstroSocionic, WholeText) {
    // Lagna Aries, Sun Leo, Moon Cancer, Mars Capricorn, Mercury Virgo, Jupiter Pisces, Venus Gemini,
    // Saturn Scorpio.
    const std::string expected =
        "ASTRO SOCIONIC"
        "\r\n\r\n1. Raman's Rule. Varna: (1) Brahmin. Basic Aspect: (3) Intuition."
        "\r\n\r\n2. Aushra's rule: (1) Extratimity. Basic Aspect: Black Intuition."
        "\r\n\r\n3. Lagna's rule. Possible second aspect: (2) Ethic."
        "\r\n\r\n4. Graha's rule."
        "\r\n Sun     - Ethic"
        "\r\n Moon    - Intuition"
        "\r\n Mars    - Sensoric"
        "\r\n Mercury - Sensoric"
        "\r\n Jupiter - Intuition"
        "\r\n Venus   - Logic"
        "\r\n Saturn  - Intuition";
    EXPECT_EQ(AstroSocionicReport(Signs({0, 4, 3, 9, 5, 11, 2, 7})), expected);
}

TEST(AstroSocionic, RulesBySign) {
    // In these rows the aspect number of rule 1 is 4 minus the varna number: Brahmin (1) gives 3,
    // Sudra (4) gives 0. Rule 2 repeats that aspect, Black with an even Lagna index and White with
    // an odd one: Lagna 8 with Moon 6 gives Black Ethic.
    const struct {
        int lagna, moon;
        const char *rule1, *rule2, *rule3;
    } cases[] = {
        {0, 3, "Varna: (1) Brahmin. Basic Aspect: (3) Intuition.",
         "rule: (1) Extratimity. Basic Aspect: Black Intuition.", "aspect: (2) Ethic."},
        {1, 1, "Varna: (4) Sudra. Basic Aspect: (0) Sensoric.",
         "rule: (2) Intratimity. Basic Aspect: White Sensoric.", "aspect: (0) Sensoric."},
        {8, 6, "Varna: (2) Kshatriya. Basic Aspect: (2) Ethic.",
         "rule: (1) Extratimity. Basic Aspect: Black Ethic.", "aspect: (1) Logic."},
        {11, 10, "Varna: (3) Vaisya. Basic Aspect: (1) Logic.",
         "rule: (2) Intratimity. Basic Aspect: White Logic.", "aspect: (3) Intuition."},
        {7, 0, "Varna: (3) Vaisya. Basic Aspect: (1) Logic.",
         "rule: (2) Intratimity. Basic Aspect: White Logic.", "aspect: (0) Sensoric."},
    };
    for (const auto& c : cases) {
        // The Sun and Mars to Saturn all stand in Aries; the lines of rule 4 are not checked here.
        const std::string text = AstroSocionicReport(Signs({c.lagna, 0, c.moon, 0, 0, 0, 0, 0}));
        // Each search runs from the rule's number to its line break, so a match under another rule
        // or with extra text at the end fails.
        EXPECT_NE(text.find(std::string("1. Raman's Rule. ") + c.rule1 + "\r\n"), std::string::npos)
            << c.lagna;
        EXPECT_NE(text.find(std::string("2. Aushra's ") + c.rule2 + "\r\n"), std::string::npos) << c.lagna;
        EXPECT_NE(text.find(std::string("3. Lagna's rule. Possible second ") + c.rule3 + "\r\n"),
                  std::string::npos)
            << c.lagna;
    }
}

TEST(Socionics, StoredTypeText) {
    const FakeLibrary library("qz-socionics");
    std::string types = "Types\n";
    // Numbering starts at 0 because a document without a type selects section 0. The "Types" line
    // before the first section must not reach the report.
    for (int n = 0; n <= 16; ++n) types += chart::Printf("#%3d Type %d\nAbout %d\n\n", n, n, n);
    library.Write("soctypes.txt", types);
    CQZDoc doc;
    EXPECT_EQ(SocionicsReport(doc), "Type 0\r\n\r\nAbout 0\r\n\r\n");  // no type given
    doc.m_nPersonType = 16;
    // Section 16 is the last, so its text is ended by the end of the file, not by a following "#"
    // line.
    EXPECT_EQ(SocionicsReport(doc), "Type 16\r\n\r\nAbout 16\r\n\r\n");
}

}  // namespace
