// Library files of the nakshatra padas (xx-n) and of the transit report (xx-t, ra-t, mo-d, zz-t,
// zz-b): every section the reports ask for exists once, its title names what its number stands for,
// the text speaks of that combination, and the format limits hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "int_format.h"

namespace qz::libtest {
namespace {

// clang-format off
const std::array<std::string_view, 15> kLunarDays = {
    "Pratipada", "Dvitiya", "Tritiya", "Chaturthi", "Panchami", "Shashthi", "Saptami", "Ashtami",
    "Navami", "Dashami", "Ekadashi", "Dvadashi", "Trayodashi", "Chaturdashi", "Purnima/Amavasya"};

// Section n of zz-t.txt reads entry n - 1, so the order here fixes both the title and the "tara"
// phrase that section must contain.
const std::array<std::string_view, 9> kTaras = {"Janma",   "Sampat",  "Vipat",
                                                "Kshema",  "Pratyak", "Sadhana",
                                                "Naidhana", "Mitra",  "Parama Mitra"};

// Position in this list is the class number stored in kNatureOf, and section n of zz-b.txt uses
// entry n - 1. Reordering the names means renumbering kNatureOf and the sections together.
const std::array<std::string_view, 7> kNatures = {"Fixed (Dhruva)",  "Soft (Mridu)",
                                                  "Quick (Kshipra)", "Sharp (Tikshna)",
                                                  "Movable (Chara)", "Fierce (Ugra)",
                                                  "Mixed (Mishra)"};

// Nature class (index into kNatures) of each nakshatra, Aswini .. Revati.
const std::array<int, 27> kNatureOf = {2, 5, 6, 0, 1, 3, 4, 2, 3, 5, 5, 0, 2, 1,
                                       4, 6, 1, 3, 3, 5, 0, 4, 4, 4, 5, 0, 1};

// Spelled-out ordinals are for the body text; the titles of the transit files take theirs from
// kOrdinals instead. Entry 0 is "first", so house n is entry n - 1.
const std::array<std::string_view, 12> kOrdinalWords = {
    "first", "second", "third", "fourth", "fifth",    "sixth",
    "seventh", "eighth", "ninth", "tenth", "eleventh", "twelfth"};

// How the bindu sections name their count (0 .. 8).
const std::array<std::string_view, 9> kBinduWords = {
    "no bindu",    "single bindu", "two bindus",   "three bindus", "four bindus",
    "five bindus", "six bindus",   "seven bindus", "eight bindus"};

// One row of the parameter table. The tests call both functions for sections 1 to last without
// testing them first, so neither may be left empty: calling an empty std::function throws.
struct FileCase {
  // Also the source of the test name: the part before the dot must stay unique among the cases.
  std::string file;
  int last;  // sections 1 .. last
  std::function<std::string(int)> title;                     // required title text of section n
  std::function<std::vector<std::string>(int)> mentions;     // phrases section n must contain
};
// clang-format on

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.file;
}

// The name tables hold string_view, which does not join with std::string through operator+ before
// C++26, hence this copy into a string.
std::string S(std::string_view v) {
    return std::string(v);
}

// Section p counts padas through the zodiac, four to a nakshatra, nine to a sign, with the navamsa
// signs cycling every twelve. For p = 10, (p - 1) / 4 = 2 gives Krittika, 9 % 4 + 1 gives pada 2,
// 9 / 9 = 1 gives Taurus and 9 % 12 = 9 gives Capricorn navamsa. The title lambda captures the
// body name by value because it outlives this call.
FileCase PadaFile(const std::string& prefix, const std::string& body) {
    return {prefix + "-n.txt", 108,
            [body](int p) {
                return body + " in " + S(kNakshatras[(p - 1) / 4]) + ", pada " +
                       std::to_string((p - 1) % 4 + 1);
            },
            [](int p) {
                // The nakshatra, the sign the pada lies in and its navamsa sign.
                return std::vector<std::string>{S(kNakshatras[(p - 1) / 4]), S(kSigns[(p - 1) / 9]),
                                                S(kSigns[(p - 1) % 12]) + " navamsa"};
            }};
}

// Sections 1 .. 12: the house from the natal Moon; 13 .. 21: the bindus of the transited sign.
FileCase TransitFile(const std::string& prefix, const std::string& body, bool withBindus) {
    // Without bindus the file ends at section 12, so the bindu branches of the two lambdas below
    // are not reached for it.
    return {prefix + "-t.txt", withBindus ? 21 : 12,
            [body](int n) {
                if (n <= 12) return body + " transiting the " + S(kOrdinals[n - 1]) + " house from the Moon";
                // The count starts at nought: section 13 is "0 bindus", 14 is "1 bindu" and 21 is
                // "8 bindus". Only 1 takes the singular.
                const int b = n - 13;
                return body + " transiting a sign with " + std::to_string(b) +
                       (b == 1 ? " bindu" : " bindus");
            },
            [body](int n) {
                // The body's own name is required in every section, whichever of the two ranges it
                // falls in.
                std::vector<std::string> phrases{body};
                if (n == 1) phrases.push_back("sign of the natal Moon");
                // This overwrites the phrase pushed on the line before, so it has to come after
                // it; on its own it would replace the body name. For the Moon in section 1 the
                // text must speak of a return to the sign.
                if (n == 1 && body == "Moon") phrases.back() = "returns to the sign";
                if (n >= 2 && n <= 12) phrases.push_back(S(kOrdinalWords[n - 1]) + " sign");
                // The title gives the count in digits but the text must give it in words: section
                // 15 is titled with "2 bindus" and must contain "two bindus".
                if (n >= 13) phrases.push_back(S(kBinduWords[n - 13]));
                return phrases;
            }};
}

// Builds the parameter list: nine pada files, eight transit files and three single tables, twenty
// cases in all. Section numbers are turned into names here, so a change in a file's numbering has
// to be matched in its lambdas.
std::vector<FileCase> Cases() {
    std::vector<FileCase> cases;
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"su", "Sun"},   {"mo", "Moon"},   {"ma", "Mars"}, {"me", "Mercury"}, {"ju", "Jupiter"},
        {"ve", "Venus"}, {"sa", "Saturn"}, {"ra", "Rahu"}, {"ke", "Ketu"}};
    for (const auto& [prefix, body] : bodies) cases.push_back(PadaFile(prefix, body));
    for (const auto& [prefix, body] : bodies) {
        // Ketu gets a pada file but no transit file, and Rahu's transit file stops at the twelve
        // houses.
        if (prefix == "ke") continue;
        cases.push_back(TransitFile(prefix, body, prefix != "ra"));
    }
    cases.push_back({"mo-d.txt", 15,
                     [](int n) { return "Lunar day " + std::to_string(n) + ": " + S(kLunarDays[n - 1]); },
                     [](int n) {
                         // Days 1 to 14 need just their own name. Section 15 serves both the full
                         // and the new Moon, so its joint table entry "Purnima/Amavasya" is used
                         // for the title while the text must contain four separate phrases.
                         if (n < 15) return std::vector<std::string>{S(kLunarDays[n - 1])};
                         return std::vector<std::string>{"Purnima", "Amavasya", "full Moon", "new Moon"};
                     }});
    cases.push_back({"zz-t.txt", 9,
                     [](int n) { return "Tara " + std::to_string(n) + ": " + S(kTaras[n - 1]); },
                     [](int n) {
                         // The tara and the three nakshatras from the birth star that carry it.
                         std::vector<std::string> phrases{S(kTaras[n - 1]) + " tara"};
                         // The taras repeat every nine stars, so tara 3 is carried by the 3rd,
                         // 12th and 21st. The largest k is 27, which is why 11, 12 and 13 are the
                         // only exceptions the suffix choice has to make.
                         for (int k : {n, n + 9, n + 18})
                             phrases.push_back(std::to_string(k) + (k % 10 == 1 && k != 11   ? "st"
                                                                    : k % 10 == 2 && k != 12 ? "nd"
                                                                    : k % 10 == 3 && k != 13 ? "rd"
                                                                                             : "th"));
                         return phrases;
                     }});
    cases.push_back({"zz-b.txt", 7, [](int n) { return "Nakshatra nature: " + S(kNatures[n - 1]); },
                     [](int n) {
                         // Every nakshatra of that nature is listed.
                         std::vector<std::string> phrases;
                         // Collects the stars of class n - 1 by scanning the whole table. Section
                         // 1 is class 0, found at indices 3, 11, 20 and 25, so four names are
                         // required in its text.
                         for (int k = 0; k < 27; ++k)
                             if (kNatureOf[k] == n - 1) phrases.push_back(S(kNakshatras[k]));
                         return phrases;
                     }});
    return cases;
}

class LibraryPadasTransits : public ::testing::TestWithParam<FileCase> {
  protected:
    // GoogleTest builds a new fixture for each test, so the file is parsed again for each one and
    // no test sees another's changes.
    void SetUp() override { file_ = ParseLibraryFile(LibraryPath(GetParam().file)); }
    ParsedFile file_;
};

TEST_P(LibraryPadasTransits, FormatIsSound) {
    const auto problems = CheckFormat(file_);
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
    EXPECT_NE(file_.preamble.find_first_not_of(" \n"), std::string::npos) << "blank preamble";
    for (const auto& s : file_.sections) {
        EXPECT_GE(s.number, 1) << s.title;
        EXPECT_LE(s.number, GetParam().last) << s.title;
        EXPECT_EQ(ToLower(s.body).find("insert"), std::string::npos) << s.title;
        EXPECT_EQ(s.body.find('\r'), std::string::npos) << s.title << ": CR line end";
        // The body is expected to keep its trailing line ends, so the blank line that parts it
        // from the next header shows up as two newlines in a row.
        EXPECT_NE(s.body.find("\n\n"), std::string::npos)
            << s.title << ": no empty line before the next header";
    }
}

TEST_P(LibraryPadasTransits, EachSectionNamesItsCombination) {
    ASSERT_TRUE(file_.error.empty()) << file_.error;
    const FileCase& c = GetParam();
    // The loop goes by expected numbers and not by the sections present, so a gap is noticed. A
    // missing or doubled section ends the test at once, since the text checks need exactly one
    // match.
    for (int n = 1; n <= c.last; ++n) {
        const auto found = FindSections(file_, n);
        ASSERT_EQ(found.size(), 1u) << c.file << " section " << n;
        const Section& s = *found.front();
        EXPECT_TRUE(TitleNames(s.title, c.title(n)))
            << c.file << " section " << n << ": '" << s.title << "', expected '" << c.title(n) << "'";
        // Lines of a paragraph are joined with a blank when the section is read.
        std::string text = s.body;
        // A required phrase such as "sign of the natal Moon" may be broken over two lines in the
        // file; without this step the search would miss it.
        std::replace(text.begin(), text.end(), '\n', ' ');
        for (const auto& phrase : c.mentions(n))
            EXPECT_NE(text.find(phrase), std::string::npos)
                << c.file << " section " << n << " does not mention '" << phrase << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LibraryPadasTransits, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             // GoogleTest allows letters, digits and underscores in a parameter
                             // name, so "su-n.txt" becomes "su_n".
                             std::string name = info.param.file.substr(0, info.param.file.find('.'));
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace qz::libtest
