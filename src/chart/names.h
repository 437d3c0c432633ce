// The name tables of the chart: bodies, signs, nakshatras, pada syllables, tithis, weekdays, taras,
// vargas, special points and the small word lists, in English and Russian (code page 1251), with the
// attribute columns the reports use. Rows are in the index order of the quantity.
#pragma once

#include <array>
#include <cstdint>

#include "chart/cp1251.h"

namespace qz::chart {

struct Rgb {
    std::uint8_t r, g, b;
};

using RussianName = Cp1251Text<24>;
using RussianMeaning = Cp1251Text<64>;

// Gender 1 odd (male), 2 even (female); element 1 fire, 2 earth, 3 air, 4 water; quality 1 movable,
// 2 fixed, 3 dual; ruler and exalted body by m_bodies index (exalted 0 = none: the Lagna is never one).
struct SignRow {
    int gender, element, quality, ruler, exalted;
    Rgb colour;
    const char* english;
    RussianName russian;
    const char* code;
};
extern const std::array<SignRow, 12> kSigns;

inline constexpr int kNoSecondOwnSign = 50;  // second own-sign column of a body with only one

// Own signs, exaltation sign and degree, nature (1 natural malefic, 2 natural benefic), drawing
// colour, names and two-letter code; relation[k] is the natural relationship towards Sun .. Ketu
// (k = 0..8): 2 friend, 0 neutral, 1 enemy. The Lagna and the outer planets hold 0 in the numeric
// columns; Rahu and Ketu hold 0 as their second own sign.
struct BodyRow {
    int ownSign1, ownSign2, exaltSign, exaltDegree, nature;
    Rgb colour;
    const char* english;
    RussianName russian;
    const char* code;
    int relation[9];
};
extern const std::array<BodyRow, 13> kBodies;

inline constexpr int kNoVedha = 30;  // vedha column of the nakshatra without a vedha partner

// Nature (0..6, used by the transit report), gana 0 Rakshasa 1 Manushya 2 Deva, yoni animal 0..13,
// yoni sex 1 male 2 female, rajju 0..4, nadi 0 Kapa 1 Pitha 2 Vata, vedha partner (0-based index).
struct NakshatraRow {
    const char* english;
    const char* code;
    RussianName russian;
    int nature, gana, yoni, yoniSex, rajju, nadi, vedha;
};
extern const std::array<NakshatraRow, 27> kNakshatras;

// The words for the yoni, gana and nadi columns of a nakshatra row, as the reports print them.
extern const std::array<const char*, 14> kYoniAnimals;
extern const std::array<const char*, 3> kGanaNames;
extern const std::array<const char*, 3> kNadiNames;

// Divisional charts by aCharts index 0..20 (0 the transit); entries 21..24 have no row.
struct VargaRow {
    int divisor;
    const char* code;
    const char* english;
    Cp1251Text<20> russian;
    const char* meaning;
    RussianMeaning russianMeaning;
};
extern const std::array<VargaRow, 21> kVargas;

// The 51 special points in m_points order; number continues the body numbering (13..63).
struct PointRow {
    int number;
    const char* english;
    RussianName russian;
    const char* code;
};
extern const std::array<PointRow, 51> kPoints;

extern const std::array<const char*, 108> kPadaSyllables;  // nakshatra * 4 + pada
extern const std::array<const char*, 16> kTithis;
extern const std::array<const char*, 2> kPakshas;
extern const std::array<const char*, 7> kWeekdays;  // 0 Sunday
extern const std::array<const char*, 9> kTarasLong;
extern const std::array<const char*, 9> kTarasShort;
extern const std::array<const char*, 3> kGenders;  // m_nGender
extern const std::array<const char*, 4> kVarnas;
extern const std::array<const char*, 3> kGanas;
extern const std::array<const char*, 8> kKarakas;       // m_aKaraka order
extern const std::array<const char*, 17> kPersonTypes;  // m_nPersonType

inline constexpr int kAyanamsaTypes = 11;  // m_nAyanamsaType: the engine's types 0..10

// Bounds-checked name look-ups; an index outside the table gives "".
const char* SignName(int sign);
const char* SignNameRu(int sign);
const char* SignCode(int sign);
const char* BodyName(int body);  // 0..12; 13..18 take the special point names
const char* BodyNameRu(int body);
const char* BodyCode(int body);
const char* NakshatraName(int n);
const char* NakshatraNameRu(int n);
const char* NakshatraCode(int n);
const char* PadaSyllable(int n);  // nakshatra * 4 + pada
const char* VargaCode(int chart);
const char* VargaName(int chart);
const char* VargaNameRu(int chart);
const char* PointName(int point);  // m_points index 0..50
const char* PointNameRu(int point);
const char* PointCode(int point);
const char* WeekdayName(int weekday);
const char* GenderName(int gender);
const char* PersonTypeName(int type);
const char* KarakaName(int karaka);
const char* AyanamsaTypeName(int type);  // the engine's English names; out of range gives ""

// Natural relationship of body a (1..9) towards body b (1..9): 2 friend, 0 neutral, 1 enemy.
int NaturalRelation(int a, int b);

}  // namespace qz::chart
