// Library files for the bodies in the signs (xx-s) and in the houses (xx-h), and the shared parser
// those checks rely on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "int_format.h"

namespace qz::libtest {
namespace {

// ---- the parser and format checks ---------------------------------------------------------------

TEST(LibraryFormat, ParsesHeadersTitlesAndBodies) {
    // The number sits in a field of exactly three characters after the '#': "  3", " 42" and "012"
    // here. What follows the field is the title, and the text before the first header becomes the
    // preamble.
    const ParsedFile f = ParseLibraryText(
        "comment\n\n#  3 Sun in Aries\nFirst line\nsecond line\n\nNext\n\n# 42   Spaced  \nB\n#012Title\n");
    ASSERT_EQ(f.sections.size(), 3u);
    EXPECT_EQ(f.preamble, "comment\n\n");
    EXPECT_EQ(f.sections[0].number, 3);
    EXPECT_EQ(f.sections[0].title, "Sun in Aries");
    // Blank lines belong to the body as they stand; only the next header ends it.
    EXPECT_EQ(f.sections[0].body, "First line\nsecond line\n\nNext\n\n");
    // One '#', three number characters, one space and the 12 characters of "Sun in Aries" make 17,
    // so the line break is not counted.
    EXPECT_EQ(f.sections[0].headerLength, 17u);
    EXPECT_EQ(f.sections[1].number, 42);
    EXPECT_EQ(f.sections[1].title, "Spaced");
    EXPECT_EQ(f.sections[1].body, "B\n");
    // The leading zero is padding: "012" reads as decimal 12, not as octal 10. The title may
    // follow the field without a space.
    EXPECT_EQ(f.sections[2].number, 12);
    EXPECT_EQ(f.sections[2].title, "Title");
    // A header that ends the text still makes a section, with an empty body.
    EXPECT_EQ(f.sections[2].body, "");
}

TEST(LibraryFormat, MissingFileIsAnError) {
    // Failure to read is carried in the result instead of being thrown. CheckFormat has to pass it
    // on as a problem, because IsWellFormed looks at nothing else and would otherwise accept a
    // missing file.
    const ParsedFile f = ParseLibraryFile("/nonexistent/qz-int/none.txt");
    EXPECT_FALSE(f.error.empty());
    EXPECT_FALSE(CheckFormat(f).empty());
}

TEST(LibraryFormat, HelpersCountWordsAndSpotStandIns) {
    // Apostrophes and hyphens do not split a word, and a run of blanks or line breaks counts as
    // one gap: it's, a, well-known, text, again.
    EXPECT_EQ(WordCount("it's a well-known  text\n\nagain"), 5);
    EXPECT_EQ(WordCount(""), 0);
    EXPECT_TRUE(IsAscii("plain text\nwith a tab\t."));
    EXPECT_FALSE(IsAscii("caf\xc3\xa9"));
    // Stricter than plain ASCII: the line feed and tab above pass, but a carriage return does not,
    // so files with CRLF line ends are refused.
    EXPECT_FALSE(IsAscii("crlf\r\n"));
    EXPECT_TRUE(HasPlaceholder("Lorem ipsum"));
    EXPECT_TRUE(HasPlaceholder("TODO: write"));
    EXPECT_TRUE(HasPlaceholder("the text for Mars"));
    EXPECT_FALSE(HasPlaceholder("a mastodon and a tbdx"));
    EXPECT_TRUE(TitleNames("Sun in Aries", "Sun in Aries"));
    EXPECT_TRUE(TitleNames("Sun in Aries - exalted", "Sun in Aries"));
    // The required name may be followed by more text, as in "- exalted" above, but not by a
    // character that continues its last word.
    EXPECT_FALSE(TitleNames("Sun in Aries2", "Sun in Aries"));
    EXPECT_FALSE(TitleNames("Sun in the 1st house", "Sun in the 11th house"));
}

// Each broken text must be reported with a message holding the given fragment.
TEST(LibraryFormat, CheckFormatReportsEachBreach) {
    // Five words, just enough for the minimum of 5 passed to CheckFormat below, so cases built on
    // it do not fail for being short.
    const std::string ok = "one two three four five\n\n";
    const std::string longTitle(130, 'x');
    const std::string longBody = std::string(10000, 'a') + "\n";
    struct Case {
        std::string text;
        std::string fragment;
    };
    // All cases but the first begin with "c" so that the text in front is present. "#1 A" fails
    // because its three-character field is "1 A", which is not a number. The two bodies in the
    // duplicate number case differ, which keeps that case apart from the identical bodies one.
    const std::vector<Case> cases = {
        {"#  1 First\n" + ok, "no text in front"},
        {"c\n#  1 " + longTitle + "\n" + ok, "header longer"},
        {"c\n#  1 Long\n" + longBody, "body longer"},
        {"c\n#  1 Short\nfew words\n", "words"},
        {"c\n#  1 Accent\none two three four caf\xc3\xa9\n", "non-ASCII"},
        {"c\n#  1 Stand-in\none two three four TBD\n", "placeholder"},
        {"c\n#  1 A\n" + ok + "#  1 B\nsix seven eight nine ten\n", "duplicate section number"},
        {"c\n#  1 A\n" + ok + "#  2 B\n" + ok, "identical"},
        {"c\n#  1 A\none two # three four five\n", "inside a line"},
        {"c\n#1 A\n" + ok, "number field"},
        {"c\n#  1\n" + ok, "empty title"},
    };
    for (const auto& c : cases) {
        const auto problems = CheckFormat(ParseLibraryText(c.text), 5);
        // Only the expected fragment is looked for, so a text may cause further messages. The long
        // body, for instance, is also a single word.
        const bool found = JoinProblems(problems).find(c.fragment) != std::string::npos;
        EXPECT_TRUE(found) << "expected '" << c.fragment << "' for:\n"
                           << c.text.substr(0, 80) << "\ngot:\n"
                           << JoinProblems(problems);
    }
    // The counterpart to the table: a correct text must give no problem at all. Without it a
    // CheckFormat that reported everything every time would pass.
    EXPECT_TRUE(
        CheckFormat(ParseLibraryText("c\n\n#  1 A\n" + ok + "#  2 B\nsix seven eight nine ten\n\n"), 5)
            .empty());
}

// ---- the sign and house files -------------------------------------------------------------------

enum class Kind { Sign, House };

// One row of the table below, and the parameter of both suites. The body must be spelled as in the
// library texts, since titles and section bodies are searched for it.
struct LibraryFile {
    const char* name;
    const char* body;
    Kind kind;
    int exaltation;    // sign number 1..12 whose text must call the body exalted, 0 if none
    int debilitation;  // sign number whose text must call it debilitated, 0 if none
};

// clang-format off
// file           body       kind         exalted  debilitated
const LibraryFile kFiles[] = {
    {"la-s.txt", "Lagna",   Kind::Sign,  0,  0},
    {"su-s.txt", "Sun",     Kind::Sign,  1,  7},
    {"mo-s.txt", "Moon",    Kind::Sign,  2,  8},
    {"ma-s.txt", "Mars",    Kind::Sign,  10, 4},
    {"me-s.txt", "Mercury", Kind::Sign,  6,  12},
    {"ju-s.txt", "Jupiter", Kind::Sign,  4,  10},
    {"ve-s.txt", "Venus",   Kind::Sign,  12, 6},
    {"sa-s.txt", "Saturn",  Kind::Sign,  7,  1},
    {"su-h.txt", "Sun",     Kind::House, 0,  0},
    {"mo-h.txt", "Moon",    Kind::House, 0,  0},
    {"ma-h.txt", "Mars",    Kind::House, 0,  0},
    {"me-h.txt", "Mercury", Kind::House, 0,  0},
    {"ju-h.txt", "Jupiter", Kind::House, 0,  0},
    {"ve-h.txt", "Venus",   Kind::House, 0,  0},
    {"sa-h.txt", "Saturn",  Kind::House, 0,  0},
    {"ra-h.txt", "Rahu",    Kind::House, 0,  0},
    {"ke-h.txt", "Ketu",    Kind::House, 0,  0},
};
// clang-format on

void PrintTo(const LibraryFile& file, std::ostream* out) {
    *out << file.name;
}

// Takes n from 1 to 12 and does not check it; 0 would index before the start of the arrays. A sign
// is named alone, while a house gets its ordinal between "the " and " house", ready to follow "Sun
// in ".
std::string PlaceName(Kind kind, int n) {
    return kind == Kind::Sign ? std::string(kSigns[n - 1])
                              : "the " + std::string(kOrdinals[n - 1]) + " house";
}

class SignsHousesFile : public ::testing::TestWithParam<LibraryFile> {};

TEST_P(SignsHousesFile, IsWellFormed) {
    const ParsedFile file = ParseLibraryFile(LibraryPath(GetParam().name));
    const auto problems = CheckFormat(file);
    EXPECT_TRUE(problems.empty()) << JoinProblems(problems);
}

// Sections 1..12 exist once each, nothing else, and each title and body name its own combination.
TEST_P(SignsHousesFile, SectionsNameTheirCombination) {
    const LibraryFile& lib = GetParam();
    const ParsedFile file = ParseLibraryFile(LibraryPath(lib.name));
    // Stops here on an unreadable file, so that its error is shown instead of a row of missing
    // sections.
    ASSERT_TRUE(file.error.empty()) << file.error;
    // Twelve sections in total, together with exactly one for each n below, leaves no room for a
    // number outside 1 to 12.
    EXPECT_EQ(file.sections.size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        const auto found = FindSections(file, n);
        // Must be fatal, because front() on an empty result is undefined.
        ASSERT_EQ(found.size(), 1u) << lib.name << " section " << n;
        const Section& s = *found.front();
        const std::string place = PlaceName(lib.kind, n);
        const std::string required = std::string(lib.body) + " in " + place;
        EXPECT_TRUE(TitleNames(s.title, required)) << lib.name << " #" << n << ": '" << s.title << "'";
        // The text itself must be about the same body and place as its title.
        EXPECT_NE(s.body.find(lib.body), std::string::npos) << lib.name << " #" << n;
        // A house text needs to hold only the ordinal, not the whole "the ... house" phrase. The
        // data() call gives a const char*, which lets both arms of the conditional become a
        // std::string; it relies on the ordinals being null-terminated.
        EXPECT_NE(s.body.find(lib.kind == Kind::Sign ? place : kOrdinals[n - 1].data()), std::string::npos)
            << lib.name << " #" << n << " does not mention " << place;
    }
}

// The dignity a sign text states must be the right one for that sign and no other.
class SignsFile : public ::testing::TestWithParam<LibraryFile> {};

// Compares in both directions: for the Sun, section 1 must say "sun is exalted" and the other
// sections must not, and likewise "sun is debilitated" for section 7. The Lagna row has 0 in both
// columns, which matches no section from 1 to 12, so its texts may say neither.
TEST_P(SignsFile, DignitiesFallInTheRightSigns) {
    const LibraryFile& lib = GetParam();
    const ParsedFile file = ParseLibraryFile(LibraryPath(lib.name));
    for (const auto& s : file.sections) {
        const std::string lower = ToLower(s.body);
        // The body's own name is part of the phrase, so a Sun text may mention that Saturn is
        // exalted. Only this wording counts; "exalted Sun" would not be found.
        const std::string self = ToLower(std::string(lib.body)) + " is ";
        const bool saysExalted = lower.find(self + "exalted") != std::string::npos;
        const bool saysDebilitated = lower.find(self + "debilitated") != std::string::npos;
        EXPECT_EQ(saysExalted, s.number == lib.exaltation) << lib.name << " #" << s.number;
        EXPECT_EQ(saysDebilitated, s.number == lib.debilitation) << lib.name << " #" << s.number;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique: "su-s.txt" becomes "su_s_txt".
std::string ParamName(const ::testing::TestParamInfo<LibraryFile>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-' || c == '.') c = '_';
    return name;
}

// Runs both tests of the suite on every row. The next instantiation takes rows by position, so a
// new sign file has to go into the leading block and the 8 has to grow with it.
INSTANTIATE_TEST_SUITE_P(Library, SignsHousesFile, ::testing::ValuesIn(kFiles), ParamName);
// The first eight rows are the sign files.
INSTANTIATE_TEST_SUITE_P(Library, SignsFile, ::testing::ValuesIn(kFiles, kFiles + 8), ParamName);

}  // namespace
}  // namespace qz::libtest
