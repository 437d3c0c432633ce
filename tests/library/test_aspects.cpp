// Library files for the full aspects a body receives in each nakshatra (xx-za): section 6 * N + k is
// the body in nakshatra N aspected by the k-th of the six other planets, Sun .. Saturn in order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "int_format.h"

namespace qz::libtest {
namespace {

struct AspectFile {
    const char* name;
    int body;        // index into kPlanets
    int exaltation;  // sign index 0..11 of the body's exaltation
};

// clang-format off
const AspectFile kAspectFiles[] = {
    {"su-za.txt", 0, 0}, {"mo-za.txt", 1, 1}, {"ma-za.txt", 2, 9},  {"me-za.txt", 3, 5},
    {"ju-za.txt", 4, 3}, {"ve-za.txt", 5, 11}, {"sa-za.txt", 6, 6},
};
// clang-format on

void PrintTo(const AspectFile& file, std::ostream* out) {
    *out << file.name;
}

// The k-th (1..6) planet other than the body, in the order Sun .. Saturn.
std::string Aspecting(int body, int k) {
    int seen = 0;
    for (int j = 0; j < 7; ++j) {
        if (j != body && ++seen == k) return std::string(kPlanets[j]);
    }
    return {};
}

class LibraryAspects : public ::testing::TestWithParam<AspectFile> {
  protected:
    void SetUp() override { file_ = ParseLibraryFile(LibraryPath(GetParam().name)); }
    ParsedFile file_;
};

TEST_P(LibraryAspects, FormatIsSound) {
    const auto problems = CheckFormat(file_);
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
    for (const auto& s : file_.sections) {
        EXPECT_GE(s.number, 1) << s.title;
        EXPECT_LE(s.number, 162) << s.title;
        EXPECT_EQ(ToLower(s.body).find("insert"), std::string::npos) << s.title;
    }
}

// Every section exists once, its title names its combination, and its text speaks of that
// nakshatra, that aspecting planet and the sign (or signs) the nakshatra covers.
TEST_P(LibraryAspects, EachSectionNamesItsCombination) {
    ASSERT_TRUE(file_.error.empty()) << file_.error;
    const AspectFile& param = GetParam();
    const std::string body(kPlanets[param.body]);
    for (int n = 0; n < 27; ++n) {
        const std::string star(kNakshatras[n]);
        const int firstSign = 4 * n / 9;
        const int lastSign = (4 * n + 3) / 9;
        for (int k = 1; k <= 6; ++k) {
            const int number = 6 * n + k;
            const std::string planet = Aspecting(param.body, k);
            const auto found = FindSections(file_, number);
            ASSERT_EQ(found.size(), 1u) << param.name << " section " << number;
            const Section& s = *found.front();
            EXPECT_TRUE(TitleNames(s.title, body + " in " + star + " aspected by " + planet))
                << param.name << " section " << number << ": '" << s.title << "'";
            const std::string text = s.body;
            EXPECT_NE(text.find(star), std::string::npos) << s.title;
            EXPECT_NE(text.find(planet), std::string::npos) << s.title;
            for (int sign = firstSign; sign <= lastSign; ++sign) {
                EXPECT_NE(text.find(std::string(kSigns[sign])), std::string::npos)
                    << s.title << " does not name " << kSigns[sign];
            }
            if (param.exaltation == firstSign || param.exaltation == lastSign) {
                EXPECT_NE(text.find("exalt"), std::string::npos) << s.title << " omits the exaltation";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LibraryAspects, ::testing::ValuesIn(kAspectFiles), [](const auto& info) {
    std::string name = info.param.name;
    return name.substr(0, 2);
});

// The cases the reports rely on, spelled out rather than computed.
TEST(LibraryAspectsTitles, KnownSections) {
    struct Case {
        const char* file;
        int section;
        const char* title;
    };
    const Case cases[] = {
        {"mo-za.txt", 6, "Moon in Aswini aspected by Saturn"},
        {"su-za.txt", 13, "Sun in Krittika aspected by Moon"},
        {"su-za.txt", 1, "Sun in Aswini aspected by Moon"},
        {"sa-za.txt", 162, "Saturn in Revati aspected by Venus"},
        {"ma-za.txt", 22, "Mars in Rohini aspected by Jupiter"},
        {"ve-za.txt", 151, "Venus in Uttara Bhadrapada aspected by Sun"},
    };
    for (const auto& c : cases) {
        const ParsedFile file = ParseLibraryFile(LibraryPath(c.file));
        const auto found = FindSections(file, c.section);
        ASSERT_EQ(found.size(), 1u) << c.file << " " << c.section;
        EXPECT_TRUE(TitleNames(found.front()->title, c.title))
            << c.file << " " << c.section << ": '" << found.front()->title << "'";
    }
}

}  // namespace
}  // namespace qz::libtest
