// The twelve kutas of Moon compatibility and the compatibility report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "reports/compatibility.h"

namespace {

using namespace qz;
using namespace qz::reports;

// A Moon in the middle of pada p (1..4) of nakshatra n (0..26), with the sign of that longitude.
MoonPlace Star(int n, int p = 2) {
    // A nakshatra spans 13°20' (40/3 degrees) and a pada a quarter of that, 3°20'. Subtracting
    // half a pada puts the Moon at least 1°40' from every border, so rounding can't move it into a
    // neighbouring star, pada or sign. Star(2, 1) gives 26.67 + 1.67 = 28.33, still Aries, while
    // Star(2) gives 31.67, already Taurus.
    const double lon = n * 40.0 / 3.0 + (p - 0.5) * 10.0 / 3.0;
    // The cast drops the fraction, which equals rounding down because the longitude isn't negative
    // here. The sign runs from 0 (Aries) to 11 (Pisces).
    return MoonPlace{lon, static_cast<int>(lon / 30.0)};
}

// Used by the cases that depend on the sign rather than the star. The longitude must lie in 0 <=
// lon < 360, since nothing wraps it here: 360 would give sign 12.
MoonPlace At(double lon) {
    return MoonPlace{lon, static_cast<int>(lon / 30.0)};
}

// The values index KutaResult::text, so their order must follow the order in which the kutas are
// stored there. It's also the order of the numbered lines in the report, where kDina (0) stands
// under " 1." and kNadi (11) under "12.". The enum is unscoped so that a value serves as an index
// without a cast.
enum Kuta {
    kDina,
    kGana,
    kMahendra,
    kStriDirgha,
    kYoni,
    kRasi,
    kGraha,
    kVasya,
    kRajju,
    kVedha,
    kVarna,
    kNadi
};

// One pair of Moons and the full text that one kuta must print for it. The female comes first, and
// for many kutas a swap changes the result, so several pairs stand in the table in both
// directions. The text is compared whole, which pins its spelling and punctuation as well.
struct KutaCase {
    const char* what;
    MoonPlace female;
    MoonPlace male;
    Kuta kuta;
    const char* text;
};

// Nakshatras used below: 0 Aswini, 1 Bharani, 2 Krittika, 3 Rohini, 4 Mrigasira, 5 Aridra, 8 Aslesha,
// 9 Makha, 13 Chitra, 16 Anuradha, 17 Jyeshta, 23 Satabhisha.
const KutaCase kKutaCases[] = {
    {"dina same star", Star(0), Star(0), kDina, "0 - Does not agree, 1 star (0,2,4,6,8)"},
    {"dina k=2", Star(0), Star(1), kDina, "3 - Agrees, 2 star (0,2,4,6,8)"},
    {"dina k=9", Star(0), Star(8), kDina, "3 - Agrees, 0 star (0,2,4,6,8)"},
    {"dina k=10", Star(0), Star(9), kDina, "0 - Does not agree, 1 star (0,2,4,6,8)"},
    {"dina counted from the female", Star(2), Star(0), kDina, "3 - Agrees, 8 star (0,2,4,6,8)"},
    {"dina the other way", Star(0), Star(2), kDina, "0 - Does not agree, 3 star (0,2,4,6,8)"},

    {"gana both rakshasa", Star(2), Star(8), kGana, "6 - Good, Female and Male gana: Rakshasa."},
    {"gana rakshasa female, deva male", Star(2), Star(0), kGana, "0 - Bad, F: Rakshasa, M: Deva."},
    {"gana deva female, rakshasa male", Star(0), Star(2), kGana, "2 - Mediocre, F: Deva, M: Rakshasa."},
    {"gana both deva", Star(0), Star(4), kGana, "6 - Good, Female and Male gana: Deva."},

    {"mahendra same star", Star(0), Star(0), kMahendra, "Does not agree, 1 star (4,7,10,...)"},
    {"mahendra u=8", Star(0), Star(8), kMahendra, "Does not agree, 9 star (4,7,10,...)"},
    {"mahendra u=9", Star(0), Star(9), kMahendra, "Agrees, 10 star (4,7,10,...)"},
    {"mahendra u=3", Star(0), Star(3), kMahendra, "Agrees, 4 star (4,7,10,...)"},
    {"stri dirgha same star", Star(0), Star(0), kStriDirgha, "Does not agree, 1 star (M-F > 9)"},
    {"stri dirgha u=8", Star(0), Star(8), kStriDirgha, "Does not agree, 9 star (M-F > 9)"},
    {"stri dirgha u=9", Star(0), Star(9), kStriDirgha, "Agrees, 10 star (M-F > 9)"},
    {"stri dirgha wraps", Star(20), Star(2), kStriDirgha, "Agrees, 10 star (M-F > 9)"},

    {"yoni sheep, serpent", Star(2), Star(3), kYoni, "2 - Mediocree. F: Female Sheep, M: Male Serpent."},
    {"yoni female horse, male hare", Star(23), Star(17), kYoni, "3 - Good. F: Female Horse, M: Male Hare."},
    {"yoni female hare, male horse", Star(16), Star(0), kYoni, "1 - Bad. F: Female Hare, M: Male Horse."},
    {"yoni same animal", Star(4), Star(3), kYoni, "4 - Very good. F: Female Serpent, M: Male Serpent."},
    {"yoni enemies", Star(23), Star(12), kYoni, "0 - Very bad. F: Female Horse, M: Female Buffalo."},

    {"rasi seventh sign", At(5), At(185), kRasi, "7 - Good (7). Health, agreement, happiness."},
    {"rasi second sign", At(5), At(35), kRasi, "0 - Bad (2). Evil results."},
    {"rasi sixth sign", At(5), At(155), kRasi, "0 - Bad (6). Loss of children."},
    {"rasi twelfth sign", At(35), At(5), kRasi, "7 - Good (12). Longevity for the couple."},
    {"rasi same sign, M star first", Star(1), Star(0), kRasi, "7 - Good. The same sign. "},
    {"rasi same sign, F star first", Star(0), Star(1), kRasi, "0 - Bad. The same sign. F star precedes M."},
    {"rasi good common star", Star(3), Star(3), kRasi, "7 - Good. The same sign. Good common star."},
    {"rasi bad common star", Star(1), Star(1), kRasi, "0 - Bad. The same sign. Bad common star."},
    {"rasi ordinary common star", Star(0), Star(0), kRasi,
     "3 - Passable. The same sign. Ordinary common star."},
    {"rasi common star across signs", At(28), At(32), kRasi, "0 - Bad (2). Evil results."},

    {"graha friends", At(5), At(125), kGraha, "5 - Good, F: Mars, M: Sun."},
    {"graha same ruler", At(5), At(215), kGraha, "5 - Good, F: Mars, M: Mars."},
    {"graha neutral, friend", At(125), At(155), kGraha, "3 - Mediocre, F: Sun, M: Mercury."},
    {"graha friend, enemy", At(95), At(65), kGraha, "0 - Bad, F: Moon, M: Mercury."},
    {"graha neutral both", At(5), At(35), kGraha, "0 - Bad, F: Mars, M: Venus."},

    {"vasya mutual", At(95), At(215), kVasya, "2 - Good, Mutual magnetic control."},
    {"vasya mutual through a second sign", At(65), At(155), kVasya, "2 - Good, Mutual magnetic control."},
    {"vasya one side", At(5), At(125), kVasya, "1 - Mediocre, One side magnetic control."},
    {"vasya other side", At(125), At(5), kVasya, "1 - Mediocre, One side magnetic control."},
    {"vasya none", At(5), At(35), kVasya, "0 - No magnetic control."},

    {"rajju different", Star(0), Star(1), kRajju, "Good: Different Rajju."},
    {"rajju 0", Star(0), Star(17), kRajju, "Bad: The couple may be always wandering."},
    {"rajju 2", Star(2), Star(6), kRajju, "Bad: The children may die."},
    {"rajju 4", Star(4), Star(13), kRajju, "Bad: The husband may die."},

    {"vedha partners", Star(0), Star(17), kVedha, "Bad: Star Affliction."},
    {"vedha partners reversed", Star(17), Star(0), kVedha, "Bad: Star Affliction."},
    {"vedha none", Star(0), Star(1), kVedha, "Good: No Star Affliction."},

    {"varna equal", At(5), At(65), kVarna, "1 - Good, Female and Male varna: Vaisya."},
    {"varna female lower", At(5), At(125), kVarna, "1 - Good, F: Vaisya, M: Kshatriya."},
    {"varna female higher", At(125), At(5), kVarna, "0 - Bad, F: Kshatriya, M: Vaisya."},

    {"nadi different", Star(0), Star(1), kNadi, "8 - Good, F: Vata, M: Pitha."},
    {"nadi both pitha", Star(1), Star(4), kNadi, "0 - Bad, Both are: Pitha."},
    {"nadi kapa, same pada nadi", Star(2, 1), Star(3, 3), kNadi, "0 - Bad, Both are still: Kapa. In Kapa."},
    {"nadi kapa, pada nadis differ", Star(2, 1), Star(2, 3), kNadi, "8 - Good, F: Kapa, M: Pitha. In Kapa."},
    {"nadi vata, pada nadis differ", Star(0, 1), Star(5, 1), kNadi, "8 - Good, F: Vata, M: Kapa. In Vata."},
    {"nadi vata, same pada nadi", Star(0, 1), Star(5, 4), kNadi, "0 - Bad, Both are still: Vata. In Vata."},
};

// Counted kutas start from the female's star, and the male's star is counted inclusively. With the
// female in star 2 and the male in star 0, that is (0 - 2 + 27) % 27 + 1 = 26, and dina prints 26
// % 9 = 8. Mahendra and stri dirgha print the count itself: from 20 to 2 it wraps to 10. Rasi
// counts signs in the same way, so Taurus to Aries is the twelfth.
TEST(CompatibilityKutas, RulesOfEachKuta) {
    for (const KutaCase& c : kKutaCases) {
        // The female must be the first argument. Reversing the pair Star(2), Star(0) turns dina
        // from 8 star, which agrees, into 3 star, which doesn't.
        const KutaResult r = CompareKutas(c.female, c.male);
        // The label is added to a failure message because every row fails on this same line.
        EXPECT_EQ(r.text[c.kuta], c.text) << c.what;
    }
}

// Chitra is star 13. The test fixes it on the female's side and says nothing about a male in
// Chitra.
TEST(CompatibilityKutas, FemaleInChitraIsNeverAfflicted) {
    // The loop runs over all 27 stars for the male, including Chitra itself, so the common star is
    // covered too.
    for (int n = 0; n < 27; ++n)
        EXPECT_EQ(CompareKutas(Star(13), Star(n)).text[kVedha], "Good: No Star Affliction.") << n;
}

// The score is the sum of the points each scored kuta prints in front of its text, within its maximum.
TEST(CompatibilityKutas, ScoreIsTheSumOfThePrintedPoints) {
    // The maxima add up to 3 + 6 + 4 + 7 + 5 + 2 + 1 + 8 = 36, the total the report prints.
    // Mahendra, stri dirgha, rajju and vedha are left out because their texts carry no points. A
    // change to a maximum must be made here, in the report's column and in its total together.
    const struct {
        Kuta kuta;
        int max;
    } scored[] = {{kDina, 3},  {kGana, 6},  {kYoni, 4},  {kRasi, 7},
                  {kGraha, 5}, {kVasya, 2}, {kVarna, 1}, {kNadi, 8}};
    // There are 27 * 4 = 108 padas. Each longitude lies one degree inside its pada, so the two
    // loops try every pair of padas, 11664 in all, and every pair of signs along with them.
    for (int f = 0; f < 108; ++f) {
        for (int m = 0; m < 108; ++m) {
            const KutaResult r = CompareKutas(At(f * 10.0 / 3.0 + 1.0), At(m * 10.0 / 3.0 + 1.0));
            int sum = 0;
            for (const auto& s : scored) {
                // atoi reads the leading digits and stops at the blank, so "3 - Agrees" yields 3.
                // It also yields 0 for a text with no number, and the prefix check below is what
                // tells that from a real "0 - ".
                const int points = std::atoi(r.text[s.kuta].c_str());
                // ASSERT rather than EXPECT ends the test at the first bad pair instead of
                // printing thousands of failures.
                ASSERT_LE(points, s.max) << f << " " << m << " " << r.text[s.kuta];
                // rfind with position 0 can match at the very start only, so a result of 0 means
                // "begins with". A text such as "Good: ..." would be read as 0 points but lacks
                // the prefix "0 - ", and fails here.
                ASSERT_EQ(r.text[s.kuta].rfind(std::to_string(points) + " - ", 0), 0u) << r.text[s.kuta];
                sum += points;
            }
            // The score must come from the same points that are printed, so a rule changed in the
            // text but not in the sum, or the other way round, shows up here.
            ASSERT_EQ(r.score, sum) << f << " " << m;
        }
    }
}

// The cases sit on both sides of each border: 18 is still bad and 19 passable, 25 is still
// passable and 26 excellent. The ends of the scale, 0 and 36, are checked as well.
TEST(CompatibilityKutas, Verdicts) {
    const struct {
        int score;
        const char* verdict;
    } cases[] = {
        {0, "Bad Match."},       {18, "Bad Match."},       {19, "Passable Match."},
        {25, "Passable Match."}, {26, "Excellent Match."}, {36, "Excellent Match."},
    };
    // EXPECT_STREQ compares the characters. EXPECT_EQ on two C strings would compare their
    // addresses.
    for (const auto& c : cases) EXPECT_STREQ(ScoreVerdict(c.score), c.verdict) << c.score;
}

// The star counts from 0, the pada from 1, and q numbers the padas of the whole zodiac from 0 to
// 107, so q = n * 4 + pada - 1. For 48.25, 48.25 / (10/3) = 14.475 gives q = 14, hence star 3 and
// pada 3. A full circle of 360 degrees wraps to the start instead of yielding star 27.
TEST(CompatibilityKutas, StarOfALongitude) {
    const struct {
        double lon;
        int n, pada, q;
    } cases[] = {
        {0.0, 0, 1, 0}, {28.0, 2, 1, 8}, {48.25, 3, 3, 14}, {359.99, 26, 4, 107}, {360.0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const MoonStar s = StarOf(c.lon);
        EXPECT_EQ(s.nakshatra, c.n) << c.lon;
        EXPECT_EQ(s.pada, c.pada) << c.lon;
        EXPECT_EQ(s.padaIndex, c.q) << c.lon;
    }
}

// The document holds both persons: the natal fields describe its own person, the transit fields
// the other one. Gender 2 makes the own person the female, while 1 and 0 both make him the male.
// The natal place isn't set here, so the place printed in kOwnPerson comes from the defaults of
// CQZDoc.
chart::CQZDoc TwoPersons(int gender) {
    chart::CQZDoc doc;
    doc.m_nGender = gender;
    doc.m_natal.nYear = 1990;
    doc.m_natal.nMonth = 5;
    doc.m_natal.nDay = 17;
    doc.m_natal.nHour = 6;
    doc.m_natal.nMinute = 30;
    doc.m_transit.nYear = 1992;
    doc.m_transit.nMonth = 11;
    doc.m_transit.nDay = 3;
    doc.m_transit.nHour = 21;
    doc.m_transit.nMinute = 5;
    doc.m_transit.nSecond = 9;
    doc.m_transit.nDst = 1;
    // Expected in the report as "33s52 151e12 Zone:10". The "+DST" behind it belongs to the
    // transit moment's nDst, set above.
    doc.m_transitPlace = chart::PlaceData{-1, 33, 52, 151, 12, 0, 1, 10.0f};
    chart::CBodyRecord& moon = doc.m_bodies[chart::kBodyMoon];
    // The own person's Moon goes into entry 1 and the other person's into entry 0. No chart is
    // computed here, so the sign must be set by hand to match its longitude: 48.25 / 30 gives sign
    // 1.
    moon.aCharts[1].dLon = 48.25;  // Taurus 18 15', Rohini pada 3
    moon.aCharts[1].nSign = 1;
    moon.aCharts[0].dLon = 28.0;  // Aries 28 00', Krittika pada 1
    moon.aCharts[0].nSign = 0;
    return doc;
}

// The rule carries its line break in front, so it always starts a new line and whatever follows it
// must bring its own break. After a heading that already ends with a break it leaves an empty
// line. kKutas is built from this string, so it must stay defined above it.
const std::string kRule = "\r\n------------------------------------------------------------------";
// The literal is split after \xB0, the degree sign in code page 1251, because a hex escape takes
// in every hex digit that follows, and "15" would become part of it. N015 is the pada index 14
// plus one, and Z04 the star 3 plus one.
const std::string kOwnPerson =
    "\r\nDate: 17.05.1990 06:30:00 43n08 131e54 Zone:10"
    "\r\nMoon Longitude: Tau 18\xB0"
    "15.0', Nakshatra: ROH Z04(Mo):P3(Me):N015";
// The Moon at 28.0 lies in pada index 8, printed as N009: the first pada of star 2, printed as
// Z03.
const std::string kOtherPerson =
    "\r\nDate: 03.11.1992 21:05:09 33s52 151e12 Zone:10+DST"
    "\r\nMoon Longitude: Ari 28\xB0"
    "00.0', Nakshatra: KRI Z03(Su):P1(Ju):N009";
// These are the kutas for a female at 28 Aries and a male at 18 Taurus. The points are 3 + 0 + 2
// and five more zeros, in all 5, and 5 / 36 is 13.9%. The four kutas without points leave the Max.
// column blank.
const std::string kKutas =
    "\r\n\r\nSummary of the Kutas:"
    "\r\nNo. Kuta          Max. How they compared" +
    kRule +
    "\r\n 1. Dina           3   3 - Agrees, 2 star (0,2,4,6,8)"
    "\r\n 2. Gana           6   0 - Bad, F: Rakshasa, M: Manushya."
    "\r\n 3. Mahendra           Does not agree, 2 star (4,7,10,...)"
    "\r\n 4. Stri Dirgha        Does not agree, 2 star (M-F > 9)"
    "\r\n 5. Yoni           4   2 - Mediocree. F: Female Sheep, M: Male Serpent."
    "\r\n 6. Rasi           7   0 - Bad (2). Evil results."
    "\r\n 7. Graha Maitram  5   0 - Bad, F: Mars, M: Venus."
    "\r\n 8. Vasya          2   0 - No magnetic control."
    "\r\n 9. Rajju              Good: Different Rajju."
    "\r\n10. Vedha              Good: No Star Affliction."
    "\r\n11. Varna          1   0 - Bad, F: Vaisya, M: Sudra."
    "\r\n12. Nadi           8   0 - Bad, Both are still: Kapa. In Kapa." +
    kRule + "\r\nTotal Score:      36   5 (13.9%): Bad Match.";

// Compares the whole report, so any change to a column, rule or line break must be repeated in the
// constants above.
TEST(CompatibilityReport, OwnPersonIsTheMale) {
    const std::string expected = "COMPATIBILITY ANALYSIS\r\n" + kRule + "\r\nMALE:" + kOwnPerson + kRule +
                                 "\r\nFEMALE:" + kOtherPerson + kRule + kKutas;
    EXPECT_EQ(CompatibilityReport(TwoPersons(1)), expected);
    // With gender 0 the report must not differ from that of a male.
    EXPECT_EQ(CompatibilityReport(TwoPersons(0)), expected);
}

// The male's block stays first, so the two persons trade places, and the kutas are worked out with
// the roles exchanged as well.
TEST(CompatibilityReport, OwnPersonIsTheFemale) {
    const std::string report = CompatibilityReport(TwoPersons(2));
    const std::string head = "COMPATIBILITY ANALYSIS\r\n" + kRule + "\r\nMALE:" + kOtherPerson + kRule +
                             "\r\nFEMALE:" + kOwnPerson + kRule;
    // Only the head is compared as a whole. The kuta lines below are spot checks whose results
    // differ from those in kKutas, which proves that the roles were swapped in the comparison too
    // and not just in the headings.
    EXPECT_EQ(report.substr(0, head.size()), head);
    // Female Rohini in Taurus, male Krittika in Aries.
    EXPECT_NE(report.find("\r\n 6. Rasi           7   7 - Good (12). Longevity for the couple."),
              std::string::npos);
    // Varna gives its point when the female's varna is equal or lower. Here Sudra stands below
    // Vaisya and earns 1, while the reversed pair in kKutas earns 0.
    EXPECT_NE(report.find("\r\n11. Varna          1   1 - Good, F: Sudra, M: Vaisya."), std::string::npos);
    // The same two ganas score 2 in this direction and 0 in kKutas, where the female is the
    // Rakshasa.
    EXPECT_NE(report.find("\r\n 2. Gana           6   2 - Mediocre, F: Manushya, M: Rakshasa."),
              std::string::npos);
}

// 40 degrees is exactly where star 3 and pada index 12 begin. A slip in rounding would show as the
// last pada of Krittika, N012, or as 9 degrees and 60.0 minutes.
TEST(CompatibilityReport, MinutesAndDegreeOfAWholeDegree) {
    chart::CQZDoc doc = TwoPersons(1);
    // The sign set by TwoPersons stays valid, since 40 still lies in Taurus (30 to 60).
    doc.m_bodies[chart::kBodyMoon].aCharts[1].dLon = 40.0;  // Taurus 10 00'
    EXPECT_NE(CompatibilityReport(doc).find("Moon Longitude: Tau 10\xB0"
                                            "00.0', Nakshatra: ROH Z04(Mo):P1(Ma):N013"),
              std::string::npos);
}

}  // namespace
