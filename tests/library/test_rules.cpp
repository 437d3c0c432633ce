// The library's content rules, file by file: no long sentence in two sections anywhere in the library,
// openings that vary, each section's verdict stated and never contradicted (the verdict computed from
// the chart's tables), yogas only where the placement forms them, and every dignity, yoni, gana, nadi,
// nakshatra lord and naming syllable as the tables give it. Filter one file with e.g. *mo_n*.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "int_format.h"
#include "int_rules.h"

namespace qz::libtest {
namespace {

// Facts sentences that may stand in more than one section, as written (compared normalised). Keep it
// as short as possible; it may never hold more than 5 % of the library's long sentences. These are the
// transit files' vedha rules, the conditions of two Mahapurusha yogas and the chart signatures of the
// socionic types, stated alike on purpose.
const std::vector<std::string> kFactsSentences = {
    "In its own or exalted sign it forms Hamsa yoga.",
    "In its own or exalted sign Mercury here forms Bhadra yoga.",
    "The benefit is obstructed if another planet transits the fourth sign from the Moon at the same time.",
    "The benefit is obstructed if another planet transits the fifth sign from the Moon at the same time.",
    "The benefit is obstructed if another planet transits the ninth sign from the Moon at the same time.",
    "The benefit is obstructed if another planet transits the tenth sign from the Moon at the same time.",
    "The benefit is obstructed if another planet transits the twelfth sign from the Moon at the same time.",
    "The good result is obstructed if another planet transits the eighth sign from the Moon at the same "
    "time.",
    "The classical texts promise health, wealth and happiness.",
    // two socionic types share the chart signature
    "In the chart, look for the Moon in a Brahmin sign (Cancer, Scorpio or Pisces) for the intuitive base "
    "and an "
    "even Lagna for intratimity.",
    "In the chart, look for the Moon in a Vaisya sign (Aries, Gemini or Aquarius) for the logical base and "
    "an odd "
    "Lagna for extratimity.",
};

// Drops the extension and swaps hyphens, giving "mo_n" for "mo-n.txt". Hyphens and dots are not
// allowed in GoogleTest parameter names, and filters rely on this form.
std::string TestName(std::string file) {
    file = file.substr(0, file.find('.'));
    for (char& c : file)
        if (c == '-') c = '_';
    return file;
}

// Takes the list from the INT directory itself, so a new .txt file there is tested without being
// registered anywhere. A missing directory makes the iterator throw.
std::vector<std::string> LibraryFileNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QZ_SOURCE_DIR) + "/INT"))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting keeps the test order the same between runs
    // and machines.
    std::sort(names.begin(), names.end());
    return names;
}

// Parses a file on first request and keeps the result for the rest of the run, because many tests
// read the same files. The returned reference stays valid while the cache grows, since inserting
// into a std::map does not move its elements. The cache has no lock, so calls must not come from
// several threads at once.
const ParsedFile& Parsed(const std::string& name) {
    static std::map<std::string, ParsedFile> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, ParseLibraryFile(LibraryPath(name))).first;
    return it->second;
}

// One index over the whole library, built on first use and kept. It has to hold every file before
// the first query, because the other copy of a repeated sentence may stand in a different file
// than the one under test.
const SentenceIndex& Library() {
    static const SentenceIndex index = [] {
        SentenceIndex built;
        for (const auto& name : LibraryFileNames()) built.Add(name, Parsed(name));
        return built;
    }();
    return index;
}

// The index compares normalised sentences, so the exemptions must go through the same Normalise;
// raw text with capitals and stops would not match.
std::set<std::string> AllowedRepeats() {
    std::set<std::string> allowed;
    for (const auto& s : kFactsSentences) allowed.insert(Normalise(s));
    return allowed;
}

// Picks the generated files whose kind is in the list and keeps their order. The suites below use
// it so that a rule runs just on the kinds of file it has been written for.
std::vector<GeneratedFile> FilesOf(std::initializer_list<FileKind> kinds) {
    std::vector<GeneratedFile> files;
    for (const auto& f : GeneratedFiles())
        if (std::find(kinds.begin(), kinds.end(), f.kind) != kinds.end()) files.push_back(f);
    return files;
}

// Gives the generated suites the same names as AllFiles, so one filter such as *mo_n* picks a
// file's tests in all of them.
std::string GeneratedName(const ::testing::TestParamInfo<GeneratedFile>& info) {
    return TestName(info.param.name);
}

// ---- every file ---------------------------------------------------------------------------------

class AllFiles : public ::testing::TestWithParam<std::string> {};

// The file under test is compared with the index of the whole library, so a sentence shared by two
// files is reported in the test of either file, unless it is on the exempt list.
TEST_P(AllFiles, NoLongSentenceInTwoSections) {
    const ParsedFile& file = Parsed(GetParam());
    ASSERT_EQ(file.error, "");
    const auto breaches = Library().Repeats(GetParam(), file, AllowedRepeats());
    EXPECT_TRUE(breaches.empty()) << "sentences of eight words or more that stand in more than one section\n"
                                  << FormatBreaches(GetParam(), breaches);
}

// Runs on hand-written files as well as generated ones. The file name is passed along because
// whether a yoga may be named depends on the file: one placement rule holds for ho-h.txt, another
// outside it.
TEST_P(AllFiles, YogasNamedOnlyWhereThePlacementFormsThem) {
    const ParsedFile& file = Parsed(GetParam());
    ASSERT_EQ(file.error, "");
    const auto breaches = CheckYogaWords(GetParam(), file);
    EXPECT_TRUE(breaches.empty()) << FormatBreaches(GetParam(), breaches);
}

INSTANTIATE_TEST_SUITE_P(Library, AllFiles, ::testing::ValuesIn(LibraryFileNames()),
                         [](const auto& info) { return TestName(info.param); });

TEST(LibraryFactsSentences, ListStaysUnderFivePercentOfSentences) {
    const SentenceIndex& index = Library();
    // The 5 % limit is multiplied out to avoid integer division. With the eleven entries now
    // listed, the library must hold at least 11 * 20 = 220 long sentences.
    EXPECT_LE(kFactsSentences.size() * 20, static_cast<size_t>(index.occurrences))
        << "the facts sentences exempt from the repetition rule are " << kFactsSentences.size() << " of "
        << index.occurrences << " long sentences; at most 5 % may be listed";
    for (const auto& s : kFactsSentences) {
        // The repetition rule looks just at sentences of at least kLongSentenceWords words, so a
        // shorter entry would exempt nothing and merely use up the allowance.
        EXPECT_GE(NormalisedWordCount(Normalise(s)), kLongSentenceWords)
            << "too short to need listing: " << s;
        // Keeps the list from going stale: when a sentence is reworded or removed in the library,
        // its entry here has to change or go too.
        EXPECT_EQ(index.places.count(Normalise(s)), 1u) << "listed but found nowhere: " << s;
    }
}

// ---- the generated files ------------------------------------------------------------------------

class Generated : public ::testing::TestWithParam<GeneratedFile> {};

// At most 15 % of a file's sections may share their opening skeleton (the first eight words of the first
// sentence, names and numbers swapped for a placeholder) with another section.
TEST_P(Generated, OpeningSkeletonsVary) {
    const ParsedFile& file = Parsed(GetParam().name);
    ASSERT_EQ(file.error, "");
    // A file with no sections would have a share of 0 in 0 and pass the limit below, so it is
    // turned away first.
    ASSERT_FALSE(file.sections.empty());
    const SkeletonShare share = MeasureSkeletons(file);
    std::vector<Breach> groups;
    // Turns each group into one line of the failure message, filed under its first section number.
    // A group of sections 3 and 7 is listed as "#3, #7".
    for (const auto& [skeleton, numbers] : share.groups) {
        std::string list;
        for (const int n : numbers) list += (list.empty() ? "#" : ", #") + std::to_string(n);
        groups.push_back({numbers.front(),
                          std::to_string(numbers.size()) + " sections open \"" + skeleton + "\": " + list});
    }
    // Both sides are multiplied out to keep to whole numbers. In a file of 108 sections 16 may
    // share an opening (1600 against 1620), but 17 may not (1700).
    EXPECT_LE(share.shared * 100, share.sections * 15)
        << share.shared << " of " << share.sections << " sections ("
        << (100 * share.shared + 50) / share.sections << " %) share an opening skeleton; at most 15 % may\n"
        << FormatBreaches(GetParam().name, groups);
}

INSTANTIATE_TEST_SUITE_P(Library, Generated, ::testing::ValuesIn(GeneratedFiles()), GeneratedName);

class Judged : public ::testing::TestWithParam<GeneratedFile> {};

// CheckVerdictWords needs the GeneratedFile and not just the parsed text, because the file's
// record tells it how to turn a section number into a placement and so into the verdict the words
// must agree with.
TEST_P(Judged, VerdictStatedAndNeverContradicted) {
    const ParsedFile& file = Parsed(GetParam().name);
    ASSERT_EQ(file.error, "");
    const auto breaches = CheckVerdictWords(GetParam(), file);
    EXPECT_TRUE(breaches.empty()) << FormatBreaches(GetParam().name, breaches);
}

// These three kinds have a verdict function for their placements: PadaVerdict, AspectVerdict and
// HouseLordVerdict, each tested by hand-worked cases further down.
INSTANTIATE_TEST_SUITE_P(
    Library, Judged, ::testing::ValuesIn(FilesOf({FileKind::Pada, FileKind::Aspect, FileKind::HouseLord})),
    GeneratedName);

class NakshatraFacts : public ::testing::TestWithParam<GeneratedFile> {};

// The expected facts come from the section number: section 55 of a pada file is index 54, so
// nakshatra 54 / 4 = 13, Chitra, and a text that gives another lord for that star is a breach.
TEST_P(NakshatraFacts, YoniGanaNadiLordAndSyllableAsTheTablesGive) {
    const ParsedFile& file = Parsed(GetParam().name);
    ASSERT_EQ(file.error, "");
    const auto breaches = CheckTableFacts(GetParam(), file);
    EXPECT_TRUE(breaches.empty()) << FormatBreaches(GetParam().name, breaches);
}

// House-lord files are left out because their sections stand for pairs of houses and have no
// nakshatra to check against.
INSTANTIATE_TEST_SUITE_P(Library, NakshatraFacts,
                         ::testing::ValuesIn(FilesOf({FileKind::Pada, FileKind::Aspect, FileKind::Nakshatra,
                                                      FileKind::Man, FileKind::Woman})),
                         GeneratedName);

class PadaDignity : public ::testing::TestWithParam<GeneratedFile> {};

// Dignity words are judged against both the rasi and the navamsa sign of the pada. Section 2 of
// su-n.txt lies in Aries with a Taurus navamsa, so "vargottama" is wrong there, though it is right
// in section 1.
TEST_P(PadaDignity, ExaltedDebilitatedVargottamaOnlyWhenTrue) {
    const ParsedFile& file = Parsed(GetParam().name);
    ASSERT_EQ(file.error, "");
    const auto breaches = CheckPadaDignityWords(GetParam(), file);
    EXPECT_TRUE(breaches.empty()) << FormatBreaches(GetParam().name, breaches);
}

INSTANTIATE_TEST_SUITE_P(Library, PadaDignity, ::testing::ValuesIn(FilesOf({FileKind::Pada})), GeneratedName);

class HouseLordWording : public ::testing::TestWithParam<GeneratedFile> {};

// The checker takes the parsed file alone, so it must find the lord and the house from the section
// number: section 62 is 12 * 5 + 2, the 6th lord in the 2nd house.
TEST_P(HouseLordWording, NoDusthanaProsperityNoSignificatorNoSecondHouse) {
    const ParsedFile& file = Parsed(GetParam().name);
    ASSERT_EQ(file.error, "");
    const auto breaches = CheckHouseLordWording(file);
    EXPECT_TRUE(breaches.empty()) << FormatBreaches(GetParam().name, breaches);
}

INSTANTIATE_TEST_SUITE_P(Library, HouseLordWording, ::testing::ValuesIn(FilesOf({FileKind::HouseLord})),
                         GeneratedName);

class NakshatraWording : public ::testing::TestWithParam<GeneratedFile> {};

// Looks at wording and not at table values: a sign called a ruler is a breach, and so is one lord
// named twice as if there were two.
TEST_P(NakshatraWording, SignsAreRuledNotRulers) {
    const ParsedFile& file = Parsed(GetParam().name);
    ASSERT_EQ(file.error, "");
    const auto breaches = CheckNakshatraWording(file);
    EXPECT_TRUE(breaches.empty()) << FormatBreaches(GetParam().name, breaches);
}

INSTANTIATE_TEST_SUITE_P(Library, NakshatraWording, ::testing::ValuesIn(FilesOf({FileKind::Nakshatra})),
                         GeneratedName);

// ---- the rules themselves -----------------------------------------------------------------------

// Verdicts worked out by hand from the dignities and relationships.
TEST(LibraryRuleTables, VerdictsFollowDignityNatureAndHouses) {
    using V = Verdict;
    // Bodies count from 1 here (1 is the Sun, 9 is Ketu), while padas count from 0. A pada index
    // is therefore one less than its section number in the xx-n files.
    struct PadaCase {
        int body, pada;
        V want;
    };
    // pada index q = nakshatra * 4 + pada - 1
    const PadaCase padas[] = {
        {1, 0, V::Good},    // Sun in Aswini 1: exalted in rasi and navamsa
        {1, 9, V::Hard},    // Sun in Krittika 2: Taurus and Capricorn, enemy's signs
        {1, 6, V::Good},    // Sun in Bharani 3: exalted rasi outweighs the Libra navamsa
        {2, 12, V::Good},   // Moon in Rohini 1: exalted in Taurus
        {2, 65, V::Hard},   // Moon in Anuradha 2: debilitated in Scorpio, Virgo navamsa a friend's
        {5, 81, V::Hard},   // Jupiter in Uttara Ashadha 2: debilitated in Capricorn twice
        {8, 1, V::Good},    // Rahu in Aswini 2: neutral Aries, exalted Taurus navamsa
        {8, 0, V::Mixed},   // Rahu in Aswini 1: no dignity at all
        {9, 0, V::Good},    // Ketu in Aswini 1: Aries is Ketu's second sign
        {9, 13, V::Hard},   // Ketu in Rohini 2: debilitated in Taurus, rasi and navamsa
        {4, 104, V::Hard},  // Mercury in Revati 1: debilitated Pisces, Sagittarius navamsa neutral
    };
    for (const auto& c : padas)
        EXPECT_EQ(PadaVerdict(c.body, c.pada), c.want) << "body " << c.body << " pada " << c.pada;

    // The body that receives the aspect comes first and the one that casts it second. The order
    // matters: Mercury on the Moon is Good, but the Moon on Mercury is Mixed, because friendship
    // need not be mutual.
    struct AspectCase {
        int to, from;
        V want;
    };
    // Impossible is a verdict of its own, for pairs that never stand far enough apart to be
    // opposite. Such sections still exist in the files to keep the numbering of six per nakshatra.
    const AspectCase aspects[] = {
        {5, 3, V::Mixed},       // Mars on Jupiter: a malefic, but Jupiter's friend (ju-za #129)
        {1, 7, V::Hard},        // Saturn on the Sun: malefic and enemy
        {2, 4, V::Good},        // Mercury on the Moon: benefic and the Moon's friend
        {4, 2, V::Mixed},       // the Moon on Mercury: benefic, but Mercury's enemy
        {1, 6, V::Impossible},  // Venus and the Sun never stand opposite
        {6, 4, V::Impossible},  // nor Mercury and Venus
        {7, 3, V::Hard},        // Mars on Saturn
        {3, 5, V::Good},        // Jupiter on Mars
    };
    for (const auto& c : aspects) EXPECT_EQ(AspectVerdict(c.to, c.from), c.want) << c.from << " on " << c.to;

    // x is the house whose lord is meant and y the house that lord stands in, matching section 12
    // * (x - 1) + y of ho-h.txt. The three flags say which yogas a text on that placement may
    // name.
    struct HouseCase {
        int x, y;
        V want;
        bool raja, viparita, dhana;
    };
    // The pairs are chosen to show where the rules turn. The 1st lord in the 6th is Hard, but the
    // 6th lord in the 1st is Mixed. The 5th lord at home is Good yet forms no yoga, while the 6th
    // lord at home does form a viparita.
    const HouseCase houses[] = {
        {1, 1, V::Good, false, false, false},   {1, 5, V::Good, true, false, true},
        {5, 5, V::Good, false, false, false},   {6, 6, V::Mixed, false, true, false},
        {6, 8, V::Mixed, false, true, false},   {1, 6, V::Hard, false, false, false},
        {6, 1, V::Mixed, false, false, false},  {3, 11, V::Mixed, false, false, false},
        {2, 11, V::Good, false, false, true},   {4, 9, V::Good, true, false, false},
        {10, 3, V::Mixed, false, false, false}, {9, 10, V::Good, true, false, false},
    };
    // Verdict and yogas come from separate functions, so both are checked for the same placement;
    // a viparita yoga, for instance, goes with a Mixed verdict in 6 and 8.
    for (const auto& c : houses) {
        EXPECT_EQ(HouseLordVerdict(c.x, c.y), c.want) << c.x << " in " << c.y;
        const YogaPermit p = HouseLordYogas(c.x, c.y);
        EXPECT_EQ(p.raja, c.raja) << c.x << " in " << c.y;
        EXPECT_EQ(p.viparita, c.viparita) << c.x << " in " << c.y;
        EXPECT_EQ(p.dhana, c.dhana) << c.x << " in " << c.y;
    }
}

const GeneratedFile& FileNamed(const std::string& name) {
    for (const auto& f : GeneratedFiles())
        if (name == f.name) return f;
    // The fallback is static so that the returned reference stays valid after the call. A name
    // that is not in the list gives this blank record and no failure, so a misspelt file name in a
    // test case will not be reported as such.
    static const GeneratedFile none{"", FileKind::Nakshatra, 0};
    return none;
}

// Wraps one text in the smallest library file the parser can read: a preamble, a blank line, the
// numbered header with its title, the body and a closing blank line.
std::string OneSection(int number, const std::string& body) {
    char header[8];
    // The number is padded to three places as in the library files, so section 6 gives "#  6 ".
    // That is five characters for numbers up to 999, which fits the buffer with its end mark.
    std::snprintf(header, sizeof header, "#%3d ", number);
    return "preamble\n\n" + std::string(header) + "Title\n" + body + "\n\n";
}

// Puts the breaches into one string, one "#number what" per line, so that a case can search them
// all at once and an empty string means that none was found.
std::string AllBreaches(const std::vector<Breach>& breaches) {
    std::string all;
    for (const auto& b : breaches) {
        // Appended piece by piece: GCC 12 warns falsely about "literal" + std::string here.
        all += '#';
        all += std::to_string(b.section);
        all += ' ';
        all += b.what;
        all += '\n';
    }
    return all;
}

enum class Rule { Verdict, Facts, Dignity, HouseLords, Nakshatras, Yogas };

// Gives the six checkers one call form. They differ in what they need: three take the file's
// record, two the parsed text alone, and the yoga check takes the plain file name, so it also
// works for files outside the generated list.
std::vector<Breach> RunRule(Rule rule, const std::string& fileName, const ParsedFile& parsed) {
    const GeneratedFile& file = FileNamed(fileName);
    switch (rule) {
        case Rule::Verdict:
            return CheckVerdictWords(file, parsed);
        case Rule::Facts:
            return CheckTableFacts(file, parsed);
        case Rule::Dignity:
            return CheckPadaDignityWords(file, parsed);
        case Rule::HouseLords:
            return CheckHouseLordWording(parsed);
        case Rule::Nakshatras:
            return CheckNakshatraWording(parsed);
        case Rule::Yogas:
            return CheckYogaWords(fileName, parsed);
    }
    // Each Rule value returns from the switch; this line is there for the path the compiler cannot
    // rule out. A new Rule needs its own case, or its texts would seem to pass with no breach.
    return {};
}

// Each text must draw a breach of the rule holding the fragment (or none when the fragment is empty).
TEST(LibraryRuleCheckers, CatchTheReviewersFindingsAndPassSoundTexts) {
    using R = Rule;
    // The section number is part of the case, as it fixes the placement the text is judged
    // against. The same sentence can be sound under one number and a breach under another.
    struct Case {
        Rule rule;
        const char* file;
        int section;
        std::string text;
        std::string fragment;
    };
    // Most faulty texts stand next to a sound one, so a checker that flags too much fails as well
    // as one that flags too little. To read a number, undo the file's own formula: ju-za.txt 129
    // is 6 * 21 + 3, the third planet other than Jupiter, Mars; ho-h.txt 75 is 12 * 6 + 3, the 7th
    // lord in the 3rd.
    const std::vector<Case> cases = {
        // ju-za #129: Mars on Jupiter is mixed; the text said "needs watching" and "help arrives" only.
        {R::Verdict, "ju-za.txt", 129,
         "Mars presses on it, and its weaker side needs watching. The two pull one way, and help arrives.",
         "no MIXED word"},
        {R::Verdict, "ju-za.txt", 129,
         "On balance Mars helps here, though its heat needs watching; help arrives late.", ""},
        {R::Verdict, "su-za.txt", 6, "Saturn on the Sun is unfortunate, yet an excellent teacher in the end.",
         "GOOD word 'excellent'"},
        {R::Verdict, "su-za.txt", 6, "Saturn on the Sun is unfortunate.", ""},
        {R::Verdict, "su-za.txt", 3,
         "Mercury cannot stand opposite the Sun; the section is kept for the numbering.", ""},
        {R::Verdict, "su-za.txt", 3, "Mercury cannot stand opposite the Sun; it would be fortunate.",
         "GOOD word"},
        {R::Verdict, "su-n.txt", 1,
         "Exalted twice, the Sun is favourable, though its pride can harm friendships.", "HARD word 'harm'"},
        {R::Verdict, "su-n.txt", 1, "Exalted twice, the Sun is favourable; the price is pride.", ""},
        {R::Verdict, "su-n.txt", 10, "The Sun in enemy signs twice is in a weak place.", "no HARD word"},
        {R::Verdict, "ho-h.txt", 75, "The lord of the 7th in the 3rd gives a mixed result.", ""},
        // Dignity words of the pada files.
        {R::Dignity, "su-n.txt", 1, "Exalted twice, the Sun is vargottama in Aries.", ""},
        {R::Dignity, "su-n.txt", 10, "The Sun is exalted here.", "exalted in neither"},
        {R::Dignity, "su-n.txt", 2, "The Sun is vargottama.", "navamsa is another sign"},
        {R::Dignity, "ke-n.txt", 9, "Ketu in Krittika is neecha nowhere.", "debilitated in neither"},
        {R::Dignity, "sa-n.txt", 1, "Saturn is debilitated in Aries, a neecha Saturn.", ""},
        // ho-h: the affairs of the 6th never prosper; a lord in its own house forms no dhana yoga.
        {R::HouseLords, "ho-h.txt", 62,
         "The lord of the 6th in the 2nd makes the affairs of the 6th prosper.", "prosper"},
        {R::HouseLords, "ho-h.txt", 53, "The 5th lord is at home, in another trikona.", "another trikona"},
        {R::HouseLords, "ho-h.txt", 40, "The 4th lord unites both houses in the 4th.", "both houses"},
        {R::HouseLords, "ho-h.txt", 16, "The 2nd lord is the significator of wealth.", "significator"},
        {R::HouseLords, "ho-h.txt", 21, "The 2nd lord in the 9th makes wealth prosper.", ""},
        {R::Yogas, "ho-h.txt", 14, "The lord of the 2nd in the 2nd forms a dhana yoga.", "dhana yoga where"},
        {R::Yogas, "ho-h.txt", 68, "The 6th lord in the 8th forms a viparita raja yoga.", ""},
        {R::Yogas, "ho-h.txt", 66, "The 6th lord at home forms Harsha, a viparita raja yoga.", ""},
        {R::Yogas, "ho-h.txt", 61, "The 6th lord in the Lagna forms a viparita raja yoga.", "viparita where"},
        {R::Yogas, "ho-h.txt", 5, "The Lagna lord in the 5th forms a raja yoga and a dhana yoga.", ""},
        {R::Yogas, "ho-h.txt", 68, "The 6th lord in the 8th forms a raja yoga.", "raja yoga where"},
        {R::Yogas, "su-h.txt", 10, "The Sun in the 10th gives a raja yoga.", "outside ho-h"},
        // zz-a: a sign is ruled, not a ruler; one lord is not named twice.
        {R::Nakshatras, "zz-a.txt", 68, "Capricorn and Aquarius are ruled by Saturn and Saturn.",
         "ruled by saturn and saturn"},
        {R::Nakshatras, "zz-a.txt", 5, "Aries, the ruler of the rising sign, gives courage.",
         "ruled, not a ruler"},
        {R::Nakshatras, "zz-a.txt", 5, "Aries is ruled by Mars and Bharani by Venus.", ""},
        // Syllables, yoni, gana, nadi and lords against the tables.
        {R::Facts, "mo-n.txt", 12, "Its naming syllable is A.", "syllable 'A'"},
        {R::Facts, "mo-n.txt", 12, "Its naming syllable is E.", ""},
        {R::Facts, "mo-n.txt", 16, "Names beginning with Vi belong here.", "syllable 'Vi'"},
        {R::Facts, "mo-n.txt", 55, "The naming syllable of this pada is Ro.", "syllable 'Ro'"},
        {R::Facts, "mo-n.txt", 55, "The Moon begins with Mars's help; names take Ra.", ""},
        {R::Facts, "zz-a.txt", 1, "Names start with the syllables Chu, Chay, Cho and La.", ""},
        {R::Facts, "zz-a.txt", 1, "The syllables of Aswini are Chu, Chay, Cho and Le.", "syllable 'Le'"},
        {R::Facts, "zz-m.txt", 17, "For matching, his yoni is the deer and his nadi Madhya.", "yoni 'deer'"},
        {R::Facts, "zz-m.txt", 17, "For matching, his yoni is the Hare and his nadi Madhya.", ""},
        {R::Facts, "zz-m.txt", 18, "His yoni animal is shared with Anuradha.", "without naming it"},
        {R::Facts, "zz-m.txt", 5,
         "Born in Mrigasira, whose symbol is the head of a deer, he is marked by Mars and by Soma; "
         "for matching, his yoni is the serpent and his nadi Madhya.",
         ""},
        {R::Facts, "zz-f.txt", 3, "She belongs to the Deva gana.", "gana 'deva'"},
        {R::Facts, "zz-f.txt", 1, "Her nadi is Madhya.", "nadi 'madhya'"},
        {R::Facts, "zz-a.txt", 1, "Aswini is ruled by Venus.", "lord of Aswini given as Venus"},
        {R::Facts, "ma-za.txt", 7, "Mars stands in Ketu's star.", "given as Ketu"},
        {R::Facts, "ma-za.txt", 7, "Mars stands in Venus's star, and Bharani's lord is Venus.", ""},
        {R::Facts, "zz-a.txt", 1, "Its lord in the Vimsottari scheme is Venus.", "given as Venus"},
        {R::Facts, "su-n.txt", 55,
         "Mars, lord of Chitra, is the Sun's friend; Jupiter, lord of the star, is not.",
         "lord of Chitra given as Jupiter"},
        {R::Facts, "su-n.txt", 55, "Mars, lord of Chitra, is the Sun's friend; the lord of the star is Mars.",
         ""},
        {R::Facts, "zz-a.txt", 3, "The Moon's nakshatra at birth is Aswini, the star lord Ketu.", ""},
    };
    for (const auto& c : cases) {
        // The text goes through the real parser, so the checkers see it in the form they get from
        // a library file.
        const ParsedFile parsed = ParseLibraryText(OneSection(c.section, c.text));
        const std::string all = AllBreaches(RunRule(c.rule, c.file, parsed));
        // An empty fragment needs its own branch: find("") succeeds on any string, so the search
        // below would pass even when a sound text had drawn a breach.
        if (c.fragment.empty())
            EXPECT_EQ(all, "") << c.file << " #" << c.section << ": " << c.text;
        else
            EXPECT_NE(all.find(c.fragment), std::string::npos)
                << c.file << " #" << c.section << ": " << c.text << "\nwanted '" << c.fragment << "', got:\n"
                << all;
    }
}

TEST(LibraryRuleCheckers, RepeatsAreFoundThroughCaseAndPunctuation) {
    // Twelve words, well over the limit of eight. The second file below repeats it with other
    // capitals, spacing, dashes and a line break, which normalising has to remove before the two
    // can match.
    const std::string repeated = "The native learns patience the hard way, and keeps it for life.";
    const ParsedFile a =
        ParseLibraryText("p\n\n#  1 A\n" + repeated + " Seven words are not long enough here.\n\n" +
                         "#  2 B\nA sentence of its own that stands only in this one place.\n\n");
    // Section 2 says one long sentence twice within itself. Repeats are counted between sections,
    // so this must not add a breach.
    const ParsedFile b = ParseLibraryText(
        "p\n\n#  1 C\nthe  NATIVE learns patience - the hard way - and keeps it,\nfor life! Seven words are "
        "not long "
        "enough here.\n\n#  2 D\nThis is said twice in one section only, and that is allowed. This is said "
        "twice "
        "in one section only, and that is allowed.\n\n");
    SentenceIndex index;
    // Both files are added before the first query; asked after a.txt alone, the index would not
    // know the copy in b.txt.
    index.Add("a.txt", a);
    index.Add("b.txt", b);
    // One breach is expected, for the shared long sentence. The seven-word sentence also stands in
    // both files but is below the limit.
    const auto inA = index.Repeats("a.txt", a, {});
    ASSERT_EQ(inA.size(), 1u) << AllBreaches(inA);
    EXPECT_EQ(inA[0].section, 1);
    EXPECT_NE(inA[0].what.find("b.txt #1"), std::string::npos) << inA[0].what;
    EXPECT_EQ(index.Repeats("b.txt", b, {}).size(), 1u);
    // With the sentence on the allowed list, given in its normalised form, the same query comes
    // back empty.
    EXPECT_TRUE(index.Repeats("a.txt", a, {Normalise(repeated)}).empty());
    // The pair is repeated against all long sentences of the file: a.txt has two of them, the
    // shared one and the one in its section 2, and one is repeated.
    EXPECT_EQ(index.RepeatedShare("a.txt"), std::make_pair(1, 2));
}

TEST(LibraryRuleCheckers, OpeningSkeletonsSwapNamesAndNumbers) {
    // "The Sun" and "Mars" must come out alike, so the article before a name may not survive
    // either. The deities at the end differ as well, and they must not make the openings count as
    // different.
    EXPECT_EQ(OpeningSkeleton("The Sun in Aswini, pada 1, is exalted under the Ashwini Kumaras. More."),
              OpeningSkeleton("Mars in Purva Bhadrapada, pada 3, is exalted under Aja Ekapada.\n"));
    EXPECT_EQ(OpeningSkeleton("The lord of the 6th house sits in the eighth."),
              OpeningSkeleton("The lord of the 11th house sits in the 2nd."));
    // Swapping names must not go so far that differently built sentences fall together: a phrase
    // set before the subject still makes another opening.
    EXPECT_NE(OpeningSkeleton("Under Yama the Sun learns restraint."),
              OpeningSkeleton("The Sun learns restraint."));
    const ParsedFile f = ParseLibraryText(
        "p\n\n#  1 A\nThe Moon in Rohini is at home.\n\n#  2 B\nVenus in Bharani is at home.\n\n"
        "#  3 C\nA wholly different opening.\n\n#  4 D\nAnd another.\n\n");
    // Sections 1 and 2 differ only in planet and star, so they form one group. Both members count
    // as shared, which gives 2 of 4 and not 1 of 4; sections 3 and 4 stay single.
    const SkeletonShare share = MeasureSkeletons(f);
    EXPECT_EQ(share.sections, 4);
    EXPECT_EQ(share.shared, 2);
    EXPECT_EQ(share.largestGroup, 2);
}

// The stops in "P.Phalguni" and "13.5" have no blank after them and so do not end a sentence. A
// closing bracket or quotation mark after the stop stays with its sentence, and the last piece
// counts even without a stop, which makes five.
TEST(LibraryRuleCheckers, SentencesEndAtStopsFollowedByABlank) {
    const auto s =
        Sentences("First one. Second (with a stop.) Third: \"quoted.\" Fourth P.Phalguni 13.5 ok?\nLast");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[1], "Second (with a stop.)");
    EXPECT_EQ(s[3], "Fourth P.Phalguni 13.5 ok?");
    // Punctuation turns into a blank and is not simply dropped, so "NATIVE's" gives two words,
    // "native s"; runs of blanks shrink to one and the ends are trimmed. Word counts on normalised
    // text follow this splitting.
    EXPECT_EQ(Normalise("  The NATIVE's way -- (first)!  "), "the native s way first");
}

}  // namespace
}  // namespace qz::libtest
