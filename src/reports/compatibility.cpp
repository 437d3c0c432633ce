// The twelve kutas of Moon compatibility and the compatibility report.
#include "reports/compatibility.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "chart/dasa.h"
#include "chart/format.h"
#include "chart/names.h"

namespace qz::reports {

namespace {

using chart::Printf;

// Compares two Moons by twelve rules and prints the outcome. Each Moon is first turned into a
// Partner, its sign plus the table row of its star, and CompareKutas then fills one text per rule
// while adding to a shared score. The comparison is directional: stars and signs are counted from
// the female to the male, so swapping the arguments can change the result. CompatibilityReport
// decides who is who from the chart's gender, prints both persons and then pairs each text with
// the heading at the same index.
constexpr int kNone = -1;

// Yoni points; row: the female's yoni animal, column: the male's (not symmetric).
// Ho El Sh Se Do Ca Ra Co Bu Ti Ha Mo Mg Li
constexpr int kYoniPoints[14][14] = {
    {4, 2, 2, 3, 2, 2, 2, 1, 0, 1, 3, 3, 2, 1},  // Horse
    {2, 4, 3, 3, 2, 2, 2, 2, 3, 1, 2, 3, 2, 0},  // Elephant
    {2, 3, 4, 2, 1, 2, 1, 3, 3, 1, 2, 0, 3, 1},  // Sheep
    {3, 3, 2, 4, 2, 1, 1, 1, 1, 2, 2, 2, 0, 2},  // Serpent
    {2, 2, 1, 2, 4, 2, 1, 2, 2, 1, 0, 2, 1, 1},  // Dog
    {2, 2, 2, 1, 2, 4, 0, 2, 2, 1, 3, 3, 2, 1},  // Cat
    {2, 2, 1, 1, 1, 0, 4, 2, 2, 2, 2, 2, 1, 2},  // Rat
    {1, 2, 3, 1, 2, 2, 2, 4, 3, 0, 3, 2, 2, 1},  // Cow
    {0, 3, 3, 1, 2, 2, 2, 3, 4, 1, 2, 2, 2, 1},  // Buffalo
    {1, 1, 1, 2, 1, 1, 2, 0, 1, 4, 1, 1, 2, 1},  // Tiger
    {1, 2, 2, 2, 0, 3, 2, 3, 2, 1, 4, 2, 2, 1},  // Hare
    {3, 3, 0, 2, 2, 3, 2, 2, 2, 1, 2, 4, 3, 2},  // Monkey
    {2, 2, 3, 0, 1, 2, 1, 2, 2, 2, 2, 3, 4, 2},  // Mongoose
    {1, 0, 1, 2, 1, 1, 2, 1, 2, 1, 1, 2, 2, 4},  // Lion
};

// Indexed directly by the yoni points, so values in the table above must stay within 0..4.
constexpr const char* kYoniWords[5] = {"Very bad.", "Bad.", "Mediocree.", "Good.", "Very good."};

constexpr int kRakshasa = 0;

constexpr int kPitha = 1;
// Nadi of a pada of the zodiac by its index mod 6.
constexpr int kPadaNadi[6] = {2, 1, 0, 0, 1, 2};

// First and second vasya sign of each sign Aries .. Pisces.
constexpr int kVasya1[12] = {4, 3, 5, 7, 6, 11, 9, 3, 11, 0, 0, 9};
// kNone marks signs with a single vasya sign; it can't match, because the signs compared are
// wrapped to 0..11.
constexpr int kVasya2[12] = {7, 6, kNone, 8, kNone, 2, 5, kNone, kNone, 10, kNone, kNone};

// Outcome when both share the same rajju, by rajju 0..4.
constexpr const char* kRajjuSentences[5] = {"Bad: The couple may be always wandering.",
                                            "Bad: Poverty may ensue.", "Bad: The children may die.",
                                            "Bad: The wife may die.", "Bad: The husband may die."};

// Outcome of the male's sign standing d signs (1..11) after the female's, by d - 1.
constexpr const char* kRasiSentences[11] = {"Evil results.",
                                            "Misery and sorrow.",
                                            "Great poverty.",
                                            "Unhappiness.",
                                            "Loss of children.",
                                            "Health, agreement, happiness.",
                                            "The progeny will prosper.",
                                            "Enjoyment and prosperity.",
                                            "Great wealth.",
                                            "Happiness.",
                                            "Longevity for the couple."};

// Shared nakshatras (same sign, same star) that are good or bad for the couple.
constexpr int kGoodCommonStars[] = {3, 5, 9, 12, 15, 21, 25, 26};
// Both lists are zero-based like MoonStar::nakshatra, so 26 is the last star. The eleven stars in
// neither list count as ordinary and score 3.
constexpr int kBadCommonStars[] = {1, 8, 14, 17, 18, 22, 23, 24};

constexpr int kRelationFriend = 2;
constexpr int kRelationNeutral = 0;

template <std::size_t N>
bool Contains(const int (&list)[N], int value) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

const chart::NakshatraRow& Row(int n) {
    return chart::kNakshatras[static_cast<std::size_t>(n)];
}

int RulerOf(int sign) {
    return chart::kSigns[static_cast<std::size_t>(sign)].ruler;
}

// The relation has a direction: Aries lists Leo, but Leo lists only Virgo's successor Libra, so
// that pair holds one way. Cancer and Scorpio list each other.
bool IsVasya(int ofSign, int sign) {
    return kVasya1[ofSign] == sign || kVasya2[ofSign] == sign;
}

// One partner with everything the kutas read.
struct Partner {
    int sign;
    MoonStar star;
    // Refers into the shared nakshatra table, so nothing is copied and a Partner can't be
    // reassigned.
    const chart::NakshatraRow& row;
};

// The star comes from the longitude but the sign is taken as given, so the caller must pass a pair
// that agrees.
Partner MakePartner(const MoonPlace& moon) {
    const MoonStar star = StarOf(moon.lon);
    return Partner{astro::Wrap(moon.sign, 12), star, Row(star.nakshatra)};
}

}  // namespace

// A star spans 40/3 degrees, hence the factor 3/40. For 100 degrees y is 7.5: nakshatra 7, pada 1
// + floor(2.0) = 3, and pada of the zodiac floor(30.0) = 30, which is 7 * 4 + 2.
MoonStar StarOf(double lon) {
    const double y = astro::NormalizeDegrees(lon) * 3.0 / 40.0;
    MoonStar s;
    // The caps here and below keep a longitude just under 360 inside the tables if the product
    // rounds up to 27.
    s.nakshatra = std::min(static_cast<int>(std::floor(y)), 26);
    s.pada = std::min(1 + static_cast<int>(std::floor(4.0 * astro::Frac(y))), 4);
    s.padaIndex = std::min(static_cast<int>(std::floor(4.0 * y)), 107);
    return s;
}

const char* ScoreVerdict(int score) {
    // The bounds are inclusive: 18 is still bad, 19 to 25 passable, and 26 upwards excellent.
    if (score <= 18) return "Bad Match.";
    if (score <= 25) return "Passable Match.";
    return "Excellent Match.";
}

KutaResult CompareKutas(const MoonPlace& femaleMoon, const MoonPlace& maleMoon) {
    const Partner f = MakePartner(femaleMoon);
    const Partner m = MakePartner(maleMoon);
    const int u =
        astro::Wrap(m.star.nakshatra - f.star.nakshatra, 27);  // stars from the female's to the male's
    // The traditional count includes the starting star. From star 25 to star 2, u wraps from -23
    // to 4 and k is 5; equal stars give k = 1.
    const int k = u + 1;
    const int d = astro::Wrap(m.sign - f.sign, 12);
    KutaResult r;
    // Aliases of the result's fields, so each rule below writes straight into r.
    int& s = r.score;
    auto& t = r.text;

    // Dina
    const int rem = k % 9;
    // Even remainders agree, zero included: k = 18 leaves 0 and scores, while k = 5 leaves 5 and
    // doesn't.
    if (rem % 2 == 0) {
        s += 3;
        t[0] = Printf("3 - Agrees, %d star (0,2,4,6,8)", rem);
    } else {
        t[0] = Printf("0 - Does not agree, %d star (0,2,4,6,8)", rem);
    }

    // Gana
    if (f.row.gana == kRakshasa && m.row.gana != kRakshasa) {
        t[1] = Printf("0 - Bad, F: Rakshasa, M: %s.", chart::kGanaNames[m.row.gana]);
    } else if (f.row.gana == m.row.gana) {
        s += 6;
        t[1] = Printf("6 - Good, Female and Male gana: %s.", chart::kGanaNames[f.row.gana]);
    } else {
        // This branch also takes a Rakshasa male with a female of another gana; the reverse
        // pairing was caught above with 0.
        s += 2;
        t[1] = Printf("2 - Mediocre, F: %s, M: %s.", chart::kGanaNames[f.row.gana],
                      chart::kGanaNames[m.row.gana]);
    }

    // Mahendra
    t[2] = Printf(
        u != 0 && u % 3 == 0 ? "Agrees, %d star (4,7,10,...)" : "Does not agree, %d star (4,7,10,...)", k);

    // Stri Dirgha
    t[3] = Printf(u >= 9 ? "Agrees, %d star (M-F > 9)" : "Does not agree, %d star (M-F > 9)", k);

    // Yoni
    const int p = kYoniPoints[f.row.yoni][m.row.yoni];
    // Female row, male column: a Buffalo female with a Lion male gets 1, a Lion female with a
    // Buffalo male gets 2.
    s += p;
    t[4] = Printf("%d - %s F: %s %s, M: %s %s.", p, kYoniWords[p], chart::GenderName(f.row.yoniSex),
                  chart::kYoniAnimals[f.row.yoni], chart::GenderName(m.row.yoniSex),
                  chart::kYoniAnimals[m.row.yoni]);

    // Rasi
    if (d >= 6) {
        // The text shows the inclusive count d + 1, but the sentences start at d = 1. Female Aries
        // and male Libra give d = 6, print 7 and use sentence 5.
        s += 7;
        t[5] = Printf("7 - Good (%d). ", d + 1) + kRasiSentences[d - 1];
    } else if (d >= 1) {
        t[5] = Printf("0 - Bad (%d). ", d + 1) + kRasiSentences[d - 1];
    } else if (u >= 4) {
        // A sign is 2.25 stars wide, so two stars in one sign are at most two apart. A u of 4 or
        // more therefore means the male's star lies behind the female's and the difference has
        // wrapped, such as -1 to 26.
        s += 7;
        t[5] = "7 - Good. The same sign. ";
    } else if (u >= 1) {
        t[5] = "0 - Bad. The same sign. F star precedes M.";
    } else if (Contains(kGoodCommonStars, f.star.nakshatra)) {
        // Here u is 0, so both have the same star and testing the female's is enough.
        s += 7;
        t[5] = "7 - Good. The same sign. Good common star.";
    } else if (Contains(kBadCommonStars, f.star.nakshatra)) {
        t[5] = "0 - Bad. The same sign. Bad common star.";
    } else {
        s += 3;
        t[5] = "3 - Passable. The same sign. Ordinary common star.";
    }

    // Graha Maitram
    const int lf = RulerOf(f.sign);
    const int lm = RulerOf(m.sign);
    // Asked in both directions because one ruler may hold the other as a friend while the other is
    // merely neutral.
    const int a = chart::NaturalRelation(lf, lm);
    const int b = chart::NaturalRelation(lm, lf);
    const char* nf = chart::BodyName(lf);
    const char* nm = chart::BodyName(lm);
    if (a == kRelationFriend && b == kRelationFriend) {
        s += 5;
        t[6] = Printf("5 - Good, F: %s, M: %s.", nf, nm);
    } else if ((a == kRelationFriend && b == kRelationNeutral) ||
               (a == kRelationNeutral && b == kRelationFriend)) {
        s += 3;
        t[6] = Printf("3 - Mediocre, F: %s, M: %s.", nf, nm);
    } else {
        // Covers neutral on both sides as well as every pair with a relation that is neither
        // friend nor neutral.
        t[6] = Printf("0 - Bad, F: %s, M: %s.", nf, nm);
    }

    // Vasya
    const int ways = (IsVasya(f.sign, m.sign) ? 1 : 0) + (IsVasya(m.sign, f.sign) ? 1 : 0);
    // No sign lists itself in the vasya tables, so two Moons in the same sign add nothing here.
    s += ways;
    t[7] = ways == 2   ? "2 - Good, Mutual magnetic control."
           : ways == 1 ? "1 - Mediocre, One side magnetic control."
                       : "0 - No magnetic control.";

    // Rajju
    t[8] = f.row.rajju != m.row.rajju ? "Good: Different Rajju." : kRajjuSentences[f.row.rajju];

    // Vedha
    t[9] = f.row.vedha == m.star.nakshatra ? "Bad: Star Affliction." : "Good: No Star Affliction.";

    // Varna
    const int vf = kSignVarna[f.sign];
    const int vm = kSignVarna[m.sign];
    if (vf == vm) {
        s += 1;
        t[10] = Printf("1 - Good, Female and Male varna: %s.", chart::kVarnas[vf]);
    } else if (vf < vm) {
        // A larger varna number ranks higher, and the male's must not be below the female's:
        // female Aries (1) with male Cancer (3) scores, the reverse doesn't.
        s += 1;
        t[10] = Printf("1 - Good, F: %s, M: %s.", chart::kVarnas[vf], chart::kVarnas[vm]);
    } else {
        t[10] = Printf("0 - Bad, F: %s, M: %s.", chart::kVarnas[vf], chart::kVarnas[vm]);
    }

    // Nadi
    if (f.row.nadi != m.row.nadi) {
        s += 8;
        t[11] =
            Printf("8 - Good, F: %s, M: %s.", chart::kNadiNames[f.row.nadi], chart::kNadiNames[m.row.nadi]);
    } else if (f.row.nadi == kPitha) {
        // A shared Pitha ends the matter at 0; the padas are consulted only for the other two
        // nadis.
        t[11] = Printf("0 - Bad, Both are: %s.", chart::kNadiNames[kPitha]);
    } else {
        // Kapa or Vata on both sides: the nadis of the two padas decide.
        const int pf = kPadaNadi[f.star.padaIndex % 6];
        const int pm = kPadaNadi[m.star.padaIndex % 6];
        // Even partners with the same star can pass: zodiac padas 0 and 1 both lie in the first
        // star but map to nadis 2 and 1, which gives the full 8.
        if (pf != pm) {
            s += 8;
            t[11] = Printf("8 - Good, F: %s, M: %s. In %s.", chart::kNadiNames[pf], chart::kNadiNames[pm],
                           chart::kNadiNames[f.row.nadi]);
        } else {
            t[11] = Printf("0 - Bad, Both are still: %s. In %s.", chart::kNadiNames[pf],
                           chart::kNadiNames[f.row.nadi]);
        }
    }
    return r;
}

namespace {

const char* const kRule = "\r\n------------------------------------------------------------------";

// Must stay in the order of KutaResult::text. The maxima shown add up to 36; the four headings
// without a number are rules that write a verdict but never touch the score.
const char* const kKutaHeadings[kKutaCount] = {
    "\r\n 1. Dina           3   ", "\r\n 2. Gana           6   ", "\r\n 3. Mahendra           ",
    "\r\n 4. Stri Dirgha        ", "\r\n 5. Yoni           4   ", "\r\n 6. Rasi           7   ",
    "\r\n 7. Graha Maitram  5   ", "\r\n 8. Vasya          2   ", "\r\n 9. Rajju              ",
    "\r\n10. Vedha              ", "\r\n11. Varna          1   ", "\r\n12. Nadi           8   "};

void AppendPerson(std::string& out, const char* title, const std::string& date, const std::string& place,
                  const MoonPlace& moon) {
    // Normalised first so that the fmod below can't yield a negative degree.
    const double lon = astro::NormalizeDegrees(moon.lon);
    const MoonStar star = StarOf(lon);
    // fmod is exact, so a Moon at a whole degree prints that degree rather than the one before it.
    const int degree = static_cast<int>(std::fmod(lon, 30.0));
    out += kRule;
    out += "\r\n";
    out += title;
    out += "\r\nDate: " + date + " " + place;
    out += Printf("\r\nMoon Longitude: %s %2d\xB0%04.1f', ", chart::SignCode(astro::Wrap(moon.sign, 12)),
                  degree, astro::Frac(lon) * 60.0);
    out += Printf("Nakshatra: %3s ", chart::NakshatraCode(star.nakshatra));
    out +=
        Printf("Z%02d(%s):", star.nakshatra + 1, chart::BodyCode(chart::kVimsottariLord[star.nakshatra % 9]));
    // The 108 padas run through the twelve signs nine times from Aries, so padaIndex modulo 12 is
    // the navamsa sign: index 30 gives 6, Libra, printed as N031.
    out +=
        Printf("P%d(%s):N%03d", star.pada, chart::BodyCode(RulerOf(star.padaIndex % 12)), star.padaIndex + 1);
}

}  // namespace

std::string CompatibilityReport(const chart::CQZDoc& doc) {
    const chart::ChartEntry& own = doc.m_bodies[chart::kBodyMoon].aCharts[1];
    // Entry 0 holds the other person's Moon, entry 1 the chart's own, so the transit data must
    // have been computed for the partner before this runs.
    const chart::ChartEntry& other = doc.m_bodies[chart::kBodyMoon].aCharts[0];
    const MoonPlace ownMoon{own.dLon, own.nSign};
    const MoonPlace otherMoon{other.dLon, other.nSign};
    // Any other gender value, unset ones included, makes the chart's person the male.
    const bool ownIsFemale = doc.m_nGender == 2;

    std::string out = "COMPATIBILITY ANALYSIS\r\n";
    const std::string ownDate = doc.FormatNatalDate();
    const std::string ownPlace = doc.FormatNatalPlace();
    const std::string otherDate = doc.FormatTransitDate();
    const std::string otherPlace = doc.FormatTransitPlace();
    if (ownIsFemale) {
        AppendPerson(out, "MALE:", otherDate, otherPlace, otherMoon);
        AppendPerson(out, "FEMALE:", ownDate, ownPlace, ownMoon);
    } else {
        AppendPerson(out, "MALE:", ownDate, ownPlace, ownMoon);
        AppendPerson(out, "FEMALE:", otherDate, otherPlace, otherMoon);
    }

    out += kRule;
    out += "\r\n\r\nSummary of the Kutas:";
    out += "\r\nNo. Kuta          Max. How they compared";
    out += kRule;
    // CompareKutas takes the female first, the opposite of the order in which the persons are
    // printed.
    const KutaResult kutas =
        ownIsFemale ? CompareKutas(ownMoon, otherMoon) : CompareKutas(otherMoon, ownMoon);
    for (int i = 0; i < kKutaCount; ++i) {
        out += kKutaHeadings[i];
        out += kutas.text[static_cast<std::size_t>(i)];
    }
    out += kRule;
    out += "\r\nTotal Score:      36   ";
    out += Printf("%d (%.1f%%): ", kutas.score, kutas.score * 100.0 / 36.0);
    out += ScoreVerdict(kutas.score);
    return out;
}

}  // namespace qz::reports
