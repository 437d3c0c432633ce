// Name tables and the code page 1251 converter.
#include <gtest/gtest.h>

#include <string>

#include "chart/cp1251.h"
#include "chart/names.h"

namespace qz::chart {
namespace {

TEST(NamesCp1251, EveryAssignedByteSurvivesTheRoundTrip) {
    for (int b = 1; b < 256; ++b) {
        // Byte 0 is outside the loop as well, so nothing here covers an embedded zero.
        if (b == 0x98) continue;  // unassigned in the code page
        // Where char is signed, bytes from 128 up become negative here, so the converter has to
        // read them as unsigned before any table lookup.
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << b;
    }
    // The expected bytes are U+FFFD in UTF-8. That character has no place in the code page, so
    // 0x98 cannot come back from a round trip.
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

TEST(NamesCp1251, ConvertsKnownTextsAndReplacesTheRest) {
    struct Case {
        const char* utf8;
        const char* cp1251;
    };
    const Case cases[] = {
        {"Овен", "\xCE\xE2\xE5\xED"},
        {"Ёё№°€", "\xA8\xB8\xB9\xB0\x88"},
        {"Aries 1", "Aries 1"},
        {"漢x", "?x"},            // not in the code page
        {"\xC3", "?"},            // truncated sequence
        {"\xC0\xAF", "??"},       // overlong encoding of '/'
        {"\xED\xA0\x80", "???"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(Cp1251FromCodePoint(0x0416), "\xC6");
    // For a character it cannot map, the single code point call returns an empty string; the '?'
    // appears only in Utf8ToCp1251.
    EXPECT_EQ(Cp1251FromCodePoint(0x4E00), "");
}

TEST(NamesRussian, EveryRussianTextIsCodePage1251WithNoLostCharacter) {
    auto check = [](const char* text, const char* where, int i) {
        const std::string s(text);
        EXPECT_FALSE(s.empty()) << where << " " << i;
        // A '?' is what a failed conversion leaves behind, so no Russian text in these tables may
        // contain a real question mark.
        EXPECT_EQ(s.find('?'), std::string::npos) << where << " " << i;
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(s)), s) << where << " " << i;
    };
    // The bounds are written out by hand: a row added to a table stays unchecked until its number
    // here is raised.
    for (int i = 0; i < 12; ++i) check(SignNameRu(i), "sign", i);
    for (int i = 0; i < 19; ++i) check(BodyNameRu(i), "body", i);
    for (int i = 0; i < 27; ++i) check(NakshatraNameRu(i), "nakshatra", i);
    for (int i = 0; i < 51; ++i) check(PointNameRu(i), "point", i);
    for (int i = 0; i < 21; ++i) {
        check(VargaNameRu(i), "varga", i);
        check(kVargas[i].russianMeaning.c_str(), "varga meaning", i);
    }
    // A round trip cannot notice a wrong but valid letter, so a few texts are compared in full.
    EXPECT_EQ(Cp1251ToUtf8(NakshatraNameRu(26)), "Ревати");
    EXPECT_EQ(Cp1251ToUtf8(kVargas[9].russianMeaning.c_str()),
              "Брак, жена (муж), дхарма, способности, внутреннее 'я'");
    EXPECT_EQ(Cp1251ToUtf8(PointNameRu(50)), "Прити");
}

TEST(NamesTables, SignsAndBodiesAgreeWithEachOther) {
    for (int s = 0; s < 12; ++s) {
        const SignRow& sign = kSigns[s];
        // Each attribute cycles through the zodiac from 1. Sign 7 has gender 7 % 2 + 1 = 2,
        // quality 7 % 3 + 1 = 2 and element 7 % 4 + 1 = 4.
        EXPECT_EQ(sign.gender, s % 2 + 1) << s;
        EXPECT_EQ(sign.quality, s % 3 + 1) << s;
        EXPECT_EQ(sign.element, s % 4 + 1) << s;
        const BodyRow& ruler = kBodies[sign.ruler];
        EXPECT_TRUE(ruler.ownSign1 == s || ruler.ownSign2 == s) << "ruler of sign " << s;
        // Zero marks a sign without an exalted body, and bodies above 7 are not cross-checked.
        if (sign.exalted != 0 && sign.exalted <= 7) {
            EXPECT_EQ(kBodies[sign.exalted].exaltSign, s) << "exalted in sign " << s;
        }
    }
    for (int b = 1; b <= 7; ++b) EXPECT_EQ(NaturalRelation(b, b), 2) << b;
    EXPECT_EQ(NaturalRelation(1, 6), 1);  // the Sun is hostile to Venus
    EXPECT_EQ(NaturalRelation(2, 3), 0);  // the Moon is neutral to Mars
    // Body 0 is the Lagna; its result is the same 0 that means neutral between planets.
    EXPECT_EQ(NaturalRelation(0, 1), 0);
}

TEST(NamesTables, VedhaPartnersArePairedAndAttributesInRange) {
    for (int n = 0; n < 27; ++n) {
        const NakshatraRow& row = kNakshatras[n];
        EXPECT_GE(row.gana, 0);
        EXPECT_LE(row.gana, 2);
        EXPECT_LE(row.yoni, 13);
        EXPECT_TRUE(row.yoniSex == 1 || row.yoniSex == 2);
        EXPECT_LE(row.rajju, 4);
        EXPECT_LE(row.nadi, 2);
        if (n == 13) {
            EXPECT_EQ(row.vedha, kNoVedha);  // Chitra
            continue;
        }
        // ASSERT stops the test before the next line can index past the 27 rows.
        ASSERT_LT(row.vedha, 27) << n;
        // Partners must name each other, so changing one row's vedha means changing its partner's
        // too.
        EXPECT_EQ(kNakshatras[row.vedha].vedha, n) << n;
    }
}

TEST(NamesTables, LookUpsByIndexAndOutOfRange) {
    struct Case {
        const char* got;
        const char* want;
    };
    // Syllables are indexed by nakshatra * 4 + pada, both from 0: Chitra 3 is 13 * 4 + 2 = 54, and
    // the last is 26 * 4 + 3 = 107.
    const Case cases[] = {
        {SignName(8), "Sagitarius"},
        {SignName(9), "Capricon"},
        {SignCode(11), "Pis"},
        {BodyName(0), "Lagna"},
        {BodyCode(12), "Pl"},
        {BodyName(13), "Bhava L"},
        {BodyCode(18), "Gk"},
        {NakshatraCode(26), "REV"},
        {NakshatraName(4), "Mrigasira"},
        {PadaSyllable(0), "CHU"},
        {PadaSyllable(107), "CHI"},
        {PadaSyllable(49), "SHAW"},
        {PadaSyllable(11), "E"},   // Krittika 4
        {PadaSyllable(15), "VU"},  // Rohini 4
        {PadaSyllable(54), "RA"},  // Chitra 3
        {VargaCode(13), "D-16"},
        {VargaName(20), "SHASHTYAMSA"},
        {PointName(14), "Ym.Ghantaka"},
        {PointCode(44), "Bh"},
        {WeekdayName(6), "Saturday"},
        {GenderName(2), "Female"},
        {PersonTypeName(16), "ETSJ Operator"},
        {KarakaName(4), "PiK"},
        {kTarasLong[7], "Mitra:\tFriend (good)"},
        {AyanamsaTypeName(1), "Lahiri (Chitrapaksha)"},
        {AyanamsaTypeName(10), "Shill Pond"},
        {SignName(12), ""},
        {SignName(-1), ""},
        {PadaSyllable(108), ""},
        {BodyName(19), ""},
        {VargaName(21), ""},
        {AyanamsaTypeName(11), ""},
    };
    // STREQ compares the characters, not the pointers, and tells null from "", so an index out of
    // range must yield an empty string.
    for (const Case& c : cases) EXPECT_STREQ(c.got, c.want);
}

}  // namespace
}  // namespace qz::chart
