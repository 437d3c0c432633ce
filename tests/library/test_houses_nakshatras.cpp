// Library files of the house, nakshatra, socionic and HTML-account readings: every section the
// reports ask for exists once, its title names what its number stands for, and the text is safe to
// show in every markup mode (plain, upper case and the HTML account).

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "int_format.h"

namespace qz::libtest {
namespace {

std::string Ord(int house) {
    return std::string(kOrdinals[house - 1]);
}
std::string Nak(int n) {
    return std::string(kNakshatras[n]);
}

// clang-format off
const std::vector<std::string> kSocionicTypes = {
    "Not Known",         "ENTP Searcher",  "IFSP Sybarite",     "INTJ Sophist",  "EFSJ Player",
    "EFNJ Actor",        "ITSJ Mechanic",  "IFNP Dreamer",      "ETSP Legionary", "ETNJ Enterpriser",
    "IFSJ Keeper",       "ITNP Planner",   "EFSP Massive",      "EFNP Communicator",
    "ITSP Designer",     "IFNJ Psychologist", "ETSJ Operator"};

struct FileCase {
  std::string file;
  int first;
  int last;
  std::function<std::string(int)> title;  // the required title text of section n
  int minWords;
  bool html;  // the bodies are HTML markup
};
// clang-format on

std::vector<FileCase> Cases() {
    return {
        {"ho-g.txt", 1, 12, [](int n) { return "The " + Ord(n) + " house"; }, 40, false},
        {"ho-h.txt", 1, 144,
         [](int n) {
             return "Lord of the " + Ord((n - 1) / 12 + 1) + " house in the " + Ord((n - 1) % 12 + 1) +
                    " house";
         },
         40, false},
        {"zz-a.txt", 1, 81,
         [](int n) {
             const std::string name = Nak((n - 1) / 3);
             switch ((n - 1) % 3) {
                 case 0:
                     return "The nakshatra " + name;
                 case 1:
                     return "Lagna in " + name;
                 default:
                     return "Moon in " + name;
             }
         },
         40, false},
        {"zz-m.txt", 1, 27, [](int n) { return "A man born in " + Nak(n - 1); }, 40, false},
        {"zz-f.txt", 1, 27, [](int n) { return "A woman born in " + Nak(n - 1); }, 40, false},
        {"soctypes.txt", 0, 16, [](int n) { return kSocionicTypes[n]; }, 40, false},
        // Titles are free text; the head, the end and the part headings are short markup.
        {"ac-html.txt", 1, 7, nullptr, 0, true},
    };
}

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.file;
}

class HousesNakshatrasFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(HousesNakshatrasFile, FormatIsSound) {
    const FileCase& c = GetParam();
    const ParsedFile file = ParseLibraryFile(LibraryPath(c.file));
    EXPECT_EQ(JoinProblems(CheckFormat(file, c.minWords)), "");
    for (const auto& s : file.sections) {
        // "@@" turns into a paragraph break when a section is read.
        EXPECT_EQ(s.body.find("@@"), std::string::npos) << c.file << " section " << s.number;
        if (!c.html) {
            // The texts also go into the HTML account as they stand, so markup characters would break it.
            EXPECT_EQ(s.body.find_first_of("<>&"), std::string::npos) << c.file << " section " << s.number;
            EXPECT_EQ(s.title.find_first_of("<>&"), std::string::npos) << c.file << " section " << s.number;
        }
    }
}

TEST_P(HousesNakshatrasFile, EverySectionOnceWithItsTitle) {
    const FileCase& c = GetParam();
    const ParsedFile file = ParseLibraryFile(LibraryPath(c.file));
    ASSERT_EQ(file.error, "");
    for (int n = c.first; n <= c.last; ++n) {
        const auto found = FindSections(file, n);
        ASSERT_EQ(found.size(), 1u) << c.file << " section " << n;
        if (c.title) {
            EXPECT_TRUE(TitleNames(found[0]->title, c.title(n)))
                << c.file << " section " << n << ": '" << found[0]->title << "', expected '" << c.title(n)
                << "'";
        }
    }
    for (const auto& s : file.sections)
        EXPECT_TRUE(s.number >= c.first && s.number <= c.last) << c.file << " stray section " << s.number;
}

INSTANTIATE_TEST_SUITE_P(Library, HousesNakshatrasFile, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
});

// Vimsottari lords repeat every nine nakshatras from Aswini; the general text states the lord.
TEST(HousesNakshatrasContent, NakshatraTextNamesItsVimsottariLord) {
    const std::vector<std::string> lords = {"Ketu", "Venus",   "the Sun", "the Moon", "Mars",
                                            "Rahu", "Jupiter", "Saturn",  "Mercury"};
    const ParsedFile file = ParseLibraryFile(LibraryPath("zz-a.txt"));
    for (int n = 0; n < 27; ++n) {
        const auto found = FindSections(file, 3 * n + 1);
        ASSERT_EQ(found.size(), 1u);
        std::string body = found[0]->body;
        for (char& ch : body)
            if (ch == '\n') ch = ' ';
        EXPECT_NE(body.find("Vimsottari scheme is " + lords[n % 9] + ","), std::string::npos) << Nak(n);
    }
}

// Viparita raja yoga: the lord of the 6th, 8th or 12th in one of them (in its own house too: the
// Harsha, Sarala and Vimala yogas), and nowhere else.
TEST(HousesNakshatrasContent, ViparitaYogaOnlyBetweenDusthanas) {
    const std::set<int> dusthana = {6, 8, 12};
    const ParsedFile file = ParseLibraryFile(LibraryPath("ho-h.txt"));
    for (int d = 1; d <= 12; ++d)
        for (int h = 1; h <= 12; ++h) {
            const auto found = FindSections(file, 12 * (d - 1) + h);
            ASSERT_EQ(found.size(), 1u);
            const bool named = ToLower(found[0]->body).find("viparita") != std::string::npos;
            EXPECT_EQ(named, dusthana.count(d) && dusthana.count(h)) << "lord of " << d << " in " << h;
        }
}

std::string SectionBody(const ParsedFile& file, int n) {
    const auto found = FindSections(file, n);
    return found.size() == 1 ? found[0]->body : std::string();
}

// The account is the head (1), the introduction (3, 4), the charts, the three part headings (5..7)
// with their readings, and the end (2); each frame section is read with its title written in front.
TEST(HousesNakshatrasContent, AccountFrameMakesOneHtmlDocument) {
    const ParsedFile file = ParseLibraryFile(LibraryPath("ac-html.txt"));
    ASSERT_EQ(file.error, "");
    for (const auto& s : file.sections) {
        // Titles land in the page, so they must be comments that a browser does not show.
        EXPECT_TRUE(s.title.rfind("<!--", 0) == 0 && s.title.size() > 7 &&
                    s.title.compare(s.title.size() - 3, 3, "-->") == 0)
            << "section " << s.number << ": " << s.title;
    }
    const std::string head = ToLower(SectionBody(file, 1));
    EXPECT_NE(head.find("windows-1251"), std::string::npos);
    EXPECT_TRUE(std::regex_search(head, std::regex(R"((^|[\s,}])(td)?\.c\s*[,{])")))
        << "no rule for the chart cell class c";

    std::string account;
    for (int n : {1, 3, 4, 5, 6, 7, 2}) account += ToLower(SectionBody(file, n));
    const std::vector<std::string> order = {"<html", "<head", "</head>", "<body", "</body>", "</html>"};
    size_t at = 0;
    for (const auto& tag : order) {
        const size_t found = account.find(tag, at);
        ASSERT_NE(found, std::string::npos) << tag << " missing or out of order";
        EXPECT_EQ(account.find(tag, found + 1), std::string::npos) << tag << " twice";
        at = found;
    }

    const std::regex tag("<[^>]*>");
    for (int n : {3, 4}) {
        const std::string text = std::regex_replace(SectionBody(file, n), tag, " ");
        EXPECT_GE(WordCount(text), 40) << "introduction section " << n;
    }
    for (int n : {5, 6, 7}) EXPECT_NE(SectionBody(file, n).find("<h2>"), std::string::npos) << n;
}

}  // namespace
}  // namespace qz::libtest
