// The name tables. Russian texts are written in UTF-8 here and become code page 1251 at compile time.
#include "chart/names.h"

#include "astro/ephemeris.h"

namespace qz::chart {

// gender, element, quality, ruler, exalted, colour, English, Russian, code
const std::array<SignRow, 12> kSigns = {{
    {1, 1, 1, 3, 1, {255, 127, 0}, "Aries", "Овен", "Ari"},
    {2, 2, 2, 6, 2, {0, 127, 255}, "Taurus", "Телец", "Tau"},
    {1, 3, 3, 4, 0, {255, 0, 0}, "Gemini", "Близнецы", "Gem"},
    {2, 4, 1, 2, 5, {0, 127, 0}, "Cancer", "Рак", "Can"},
    {1, 1, 2, 1, 0, {127, 0, 127}, "Leo", "Лев", "Leo"},
    {2, 2, 3, 4, 4, {127, 127, 0}, "Virgo", "Дева", "Vir"},
    {1, 3, 1, 6, 7, {0, 0, 0}, "Libra", "Весы", "Lib"},
    {2, 4, 2, 3, 0, {127, 0, 0}, "Scorpio", "Скорпион", "Sco"},
    {1, 1, 3, 5, 0, {0, 0, 127}, "Sagitarius", "Стрелец", "Sag"},
    {2, 2, 1, 7, 3, {127, 127, 127}, "Capricon", "Козерог", "Cap"},
    {1, 3, 2, 7, 0, {127, 127, 127}, "Aquarius", "Водолей", "Aqu"},
    {2, 4, 3, 5, 6, {127, 127, 127}, "Pisces", "Рыбы", "Pis"},
}};

// own sign 1, own sign 2, exaltation sign, exaltation degree, nature, colour, English, Russian, code,
// relationship towards Su Mo Ma Me Ju Ve Sa Ra Ke
const std::array<BodyRow, 13> kBodies = {{
    {0, 0, 0, 0, 0, {0, 0, 255}, "Lagna", "Лагна", "La", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {4, 50, 0, 10, 1, {255, 127, 0}, "Sun", "Солнце", "Su", {2, 2, 2, 0, 2, 1, 1, 0, 0}},
    {3, 50, 1, 3, 2, {0, 127, 255}, "Moon", "Луна", "Mo", {2, 2, 0, 2, 0, 0, 0, 0, 0}},
    {0, 7, 9, 28, 1, {255, 0, 0}, "Mars", "Марс", "Ma", {2, 2, 2, 1, 2, 0, 0, 0, 0}},
    {2, 5, 5, 10, 2, {0, 127, 0}, "Mercury", "Меркурий", "Me", {2, 1, 0, 2, 0, 2, 0, 0, 0}},
    {8, 11, 3, 5, 2, {127, 0, 127}, "Jupiter", "Юпитер", "Ju", {2, 2, 2, 1, 2, 1, 0, 0, 0}},
    {1, 6, 11, 27, 2, {127, 127, 0}, "Venus", "Венера", "Ve", {1, 1, 0, 2, 0, 2, 2, 0, 0}},
    {9, 10, 6, 20, 1, {0, 0, 0}, "Saturn", "Сатурн", "Sa", {1, 1, 1, 2, 0, 2, 2, 0, 0}},
    {10, 0, 1, 0, 1, {127, 0, 0}, "Rahu", "Раху", "Ra", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {7, 0, 7, 0, 1, {0, 0, 127}, "Ketu", "Кету", "Ke", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {0, 0, 0, 0, 0, {127, 127, 127}, "Uranus", "Уран", "Ur", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {0, 0, 0, 0, 0, {127, 127, 127}, "Neptune", "Нептун", "Ne", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {0, 0, 0, 0, 0, {127, 127, 127}, "Pluto", "Плутон", "Pl", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
}};

// English, code, Russian, nature, gana, yoni, yoni sex, rajju, nadi, vedha partner
const std::array<NakshatraRow, 27> kNakshatras = {{
    {"Aswini", "ASV", "Ашвини", 2, 2, 0, 1, 0, 2, 17},
    {"Bharani", "BHA", "Бхарани", 5, 1, 1, 1, 1, 1, 16},
    {"Krittika", "KRI", "Криттика", 6, 0, 2, 2, 2, 0, 15},
    {"Rohini", "ROH", "Рохини", 0, 1, 3, 1, 3, 0, 14},
    {"Mrigasira", "MRI", "Мригашира", 1, 2, 3, 2, 4, 1, 22},
    {"Aridra", "ARD", "Ардра", 3, 1, 4, 2, 3, 2, 21},
    {"Punarvasau", "PUN", "Пунарвасу", 4, 2, 5, 2, 2, 2, 20},
    {"Pushyami", "PUS", "Пушья", 2, 2, 2, 1, 1, 1, 19},
    {"Aslesha", "ASL", "Ашлеша", 3, 0, 5, 1, 0, 0, 18},
    {"Makha", "MAK", "Макха", 5, 0, 6, 1, 0, 0, 26},
    {"P.Phalguni", "PPH", "Пурвапхалгуни", 5, 1, 6, 2, 1, 1, 25},
    {"U.Phalguni", "UPH", "Уттарапхалгуни", 0, 1, 7, 1, 2, 2, 24},
    {"Hasta", "HAS", "Хаста", 2, 2, 8, 2, 3, 2, 23},
    {"Chitra", "CIT", "Читра", 1, 0, 9, 2, 4, 1, kNoVedha},
    {"Swati", "SVA", "Свати", 4, 2, 8, 1, 3, 0, 3},
    {"Visakha", "VIS", "Вишакха", 6, 0, 9, 1, 2, 0, 2},
    {"Anuradha", "ANU", "Анурадха", 1, 2, 10, 2, 1, 1, 1},
    {"Jyeshta", "JYE", "Джйештха", 3, 0, 10, 1, 0, 2, 0},
    {"Mula", "MUL", "Мула", 3, 0, 4, 1, 0, 2, 8},
    {"P.Ashadha", "PAS", "Пурвашадха", 5, 1, 11, 1, 1, 1, 7},
    {"U.Ashadha", "UAS", "Уттарашадха", 0, 1, 12, 1, 2, 0, 6},
    {"Sravana", "SRA", "Шравана", 4, 2, 11, 2, 3, 0, 5},
    {"Dhanishta", "DHA", "Дхаништха", 4, 0, 13, 2, 4, 1, 4},
    {"Satabhisha", "SAT", "Сатабхиша", 4, 0, 0, 2, 3, 2, 12},
    {"P.Bhadrapada", "PBH", "Пурвабхадрапада", 5, 1, 13, 1, 2, 2, 11},
    {"U.Bhadrapada", "UBH", "Уттарабхадрапада", 0, 1, 7, 2, 1, 1, 10},
    {"Revati", "REV", "Ревати", 1, 2, 1, 2, 0, 0, 9},
}};

// Indexed by the yoni column of kNakshatras, so the order here and that column must change
// together: Hasta holds 8, which reads Buffalo. Thirteen of the animals serve two nakshatras and
// the Mongoose (12) one, U.Ashadha. Direct indexing is unchecked, so the index must be 0..13.
const std::array<const char*, 14> kYoniAnimals = {"Horse", "Elephant", "Sheep",    "Serpent", "Dog",
                                                  "Cat",   "Rat",      "Cow",      "Buffalo", "Tiger",
                                                  "Hare",  "Monkey",   "Mongoose", "Lion"};
// Order of the gana column: Aswini holds 2, Deva. kGanas below abbreviates the same three words
// and must keep the same order.
const std::array<const char*, 3> kGanaNames = {"Rakshasa", "Manushya", "Deva"};
// Order of the nadi column: Krittika holds 0, Kapa, and Aswini 2, Vata.
const std::array<const char*, 3> kNadiNames = {"Kapa", "Pitha", "Vata"};

// divisor, code, English, Russian, meaning, Russian meaning
const std::array<VargaRow, 21> kVargas = {{
    {0, "T-1", "TRANSIT", "TRANSIT", "Existence at the physical level", "Существование на физическом уровне"},
    {1, "D-1", "RASI", "РАСИ", "Existence at the physical level", "Существование на физическом уровне"},
    {2, "D-2", "HORA", "ХОРА", "Wealth and money", "Богатство и деньги"},
    {3, "D-3", "DREKKANA", "ДРЕККАНА", "Brothers and sisters", "Братья и сестры"},
    {4, "D-4", "CHATURTHAMSA", "ЧАТУРТХАМСА", "Residence, houses owned, properties and fortune",
     "Место жительства, дома, собственность и удача"},
    {5, "D-5", "PANCHAMSA", "ПАНЧАМСА", "Fame, authority and power", "Слава, авторитет, власть"},
    {6, "D-6", "SHASHTHAMSA", "ШАШТХАМСА", "Health troubles", "Здоровье"},
    {7, "D-7", "SAPTAMSA", "САПТАМСА", "Everything related to children (and grand-children)", "Дети и внуки"},
    {8, "D-8", "ASHTAMSA", "АШТАМСА", "Sudden and unexpected troubles, litigation etc.",
     "Неожиданные проблемы, суды"},
    {9, "D-9", "NAVAMSA", "НАВАМСА", "Marriage, spouse, dharma, basic skills, inner self",
     "Брак, жена (муж), дхарма, способности, внутреннее 'я'"},
    {10, "D-10", "DASAMSA", "ДАШАМСА", "Career, activities and achievements in society",
     "Карьера, деятельность, общественное признание"},
    {11, "D-11", "RUDRAMSA", "РУДРАМСА", "Death and destruction", "Смерть и разрушение"},
    {12, "D-12", "DVADASAMSA", "ДВАДАШАМСА", "Parents (also other blood-relatives)",
     "Родители и другие кровные родственники"},
    {16, "D-16", "SHODASAMSA", "ШОДАШАМСА", "Vehicles, pleasures, comforts and discomforts",
     "Средства транспорта, комфорт, удовольствия"},
    {20, "D-20", "VIMSAMSA", "ВИМШАМСА", "Religious activities and spiritual matters",
     "Религиозность, духовность"},
    {24, "D-24", "CHATURVIMSAMSA", "ЧАТУРВИМШАМСА", "Learning, knowledge and education",
     "Обучение, знание, образование"},
    {27, "D-27", "NAKSHATRAMSA", "НАКШАТРАМСА", "Strengths and weaknesses, inherent nature",
     "Сила и слабость, внутренняя природа"},
    {30, "D-30", "TRIMSAMSA", "ТРИМШАМСА", "Evils and punishment, sub-conscious self, some diseases",
     "Зло и наказания, подсознание, некоторые болезни"},
    {40, "D-40", "KHAVEDAMSA", "КХАВЕДАМСА", "Matrilineally inherited karma", "Карма по материнской линии"},
    {45, "D-45", "AKSHAVEDAMSA", "АКШАВЕДАМСА", "Patrilineally inherited karma", "Карма по отцовской линии"},
    {60, "D-60", "SHASHTYAMSA", "ШАШТЬЯМСА", "Karma of past life, all matters",
     "Карма прошлой жизни, разные вопросы"},
}};

// number, English, Russian, code
const std::array<PointRow, 51> kPoints = {{
    {13, "Bhava L", "Бхава Л", "BL"},
    {14, "Hora L", "Хора Л", "HL"},
    {15, "Ghati L", "Гхати Л", "GL"},
    {16, "Sri L", "Шри Л", "SL"},
    {17, "Mandi", "Манди", "Md"},
    {18, "Gulika", "Гулика", "Gk"},
    {19, "Dhuma", "Дхума", "Dh"},
    {20, "Vyatipata", "Вьятипата", "Vp"},
    {21, "Parivesha", "Паривеша", "Pv"},
    {22, "Indrachapa", "Индрачапа", "Ic"},
    {23, "Upaketu", "Упакету", "Uk"},
    {24, "Kala", "Кала", "Kl"},
    {25, "Mrityu", "Мритью", "Mr"},
    {26, "Arthaprahara", "Артхапрахара", "Ap"},
    {27, "Ym.Ghantaka", "Ямагхантака", "Yg"},
    {28, "Punya", "Пунья", "Pu"},
    {29, "Gaurava", "Гаурава", "Gr"},
    {30, "Rajya", "Раджья", "Rj"},
    {31, "Vidya", "Видья", "Vd"},
    {32, "Sastra", "Шастра", "Ss"},
    {33, "Sraddha", "Шраддха", "Sd"},
    {34, "Putra", "Путра", "Pt"},
    {35, "Jalapatha", "Джалапатха", "Jp"},
    {36, "Karma", "Карма", "Kr"},
    {37, "Vanik", "Ваник", "Va"},
    {38, "Jadya", "Джадья", "Jd"},
    {39, "Kali", "Кали", "Ki"},
    {40, "Paradara", "Парадара", "Pd"},
    {41, "Vivaha", "Виваха", "Vi"},
    {42, "Vyapara", "Вьяпара", "Vr"},
    {43, "Satru", "Сатру", "St"},
    {44, "Bandhana", "Бандхана", "Bh"},
    {45, "Apamrityu", "Апамритью", "Am"},
    {46, "Labha", "Лабха", "Lh"},
    {47, "Yasa", "Йаса", "Ys"},
    {48, "Mitra", "Митра", "Mi"},
    {49, "Mahatmya", "Махатмья", "Mh"},
    {50, "Asha", "Аша", "As"},
    {51, "Samartha", "Самартха", "Sm"},
    {52, "Bharatri", "Братри", "Bt"},
    {53, "Pitri", "Питри", "Pi"},
    {54, "Matri", "Матри", "Mt"},
    {55, "Jeeva", "Джива", "Jv"},
    {56, "Roga", "Рога", "Rg"},
    {57, "Bandhu", "Бандху", "Bh"},
    {58, "Mrityu", "Мритью", "Mu"},
    {59, "Paradesa", "Парадеша", "Ps"},
    {60, "Artha", "Артха", "Ah"},
    {61, "Karyasiddhi", "Карьясиддхи", "Ks"},
    {62, "Santapa", "Сантапа", "Sp"},
    {63, "Preeti", "Прити", "Pr"},
}};

// Birth syllables of the 108 padas, four per nakshatra.
// clang-format off
const std::array<const char*, 108> kPadaSyllables = {
    "CHU", "CHAY", "CHO", "LA",      // Aswini
    "LE", "LU", "LAY", "LO",         // Bharani
    "AA", "EE", "U", "E",            // Krittika
    "O", "VA", "VE", "VU",           // Rohini
    "VAY", "VO", "KA", "KI",         // Mrigasira
    "KU", "KHAM", "JNA", "CHA",      // Aridra
    "KAY", "KO", "HA", "HI",         // Punarvasau
    "HU", "HAY", "HO", "DA",         // Pushyami
    "DE", "DU", "DAY", "DO",         // Aslesha
    "MA", "ME", "MU", "MAY",         // Makha
    "MO", "TA", "TI", "TU",          // P.Phalguni
    "TAY", "TO", "PA", "PI",         // U.Phalguni
    "PU", "SHAW", "NA", "DHA",       // Hasta
    "PAY", "PO", "RA", "RI",         // Chitra
    "RU", "RAY", "RO", "THA",        // Swati
    "THI", "THU", "THAY", "THO",     // Visakha
    "NA", "NI", "NU", "NAY",         // Anuradha
    "NO", "YA", "YE", "YU",          // Jyeshta
    "YAY", "YO", "BA", "BI",         // Mula
    "BU", "THHA", "BHA", "DHA",      // P.Ashadha
    "BAY", "BO", "JA", "JI",         // U.Ashadha
    "JU", "JAY", "JO", "GHA",        // Sravana
    "GA", "GI", "GU", "GAY",         // Dhanishta
    "GO", "SA", "SI", "SU",          // Satabhisha
    "SAY", "SO", "THA", "THI",       // P.Bhadrapada
    "THU", "SYAM", "CHA", "THA",     // U.Bhadrapada
    "THAY", "THO", "CHA", "CHI",     // Revati
};
// clang-format on

const std::array<const char*, 16> kTithis = {
    "Pratipat", "Dwiteeya", "Triteeya", "Chaturthi", "Panchami",   "Shashthi",    "Saptami",  "Ashtami",
    "Navami",   "Dashami",  "Ekadashi", "Dwadashi",  "Trayodashi", "Chaturdashi", "Poornima", "Amavasya",
};

// The waning half of the lunar month is 0 and the waxing half 1, so a 0/1 flag for a waxing Moon
// indexes this directly.
const std::array<const char*, 2> kPakshas = {"Krishna", "Shukla"};

// Same numbering as MomentData::nWeekday, so a computed weekday needs no shift.
const std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

// Shares its index with kTarasShort: entry i of both is the same tara with the same verdict, so a
// change of order or verdict has to be made in both.
const std::array<const char*, 9> kTarasLong = {
    "Janma: Birth (mixed)",      "Sampat: Wealth (good)",    "Vipat: Danger (bad)",
    "Kshema: Well-being (good)", "Pratyak: Obstacles (bad)", "Sadhana: Achievement (good)",
    "Naidhana: Death (bad)",     "Mitra:\tFriend (good)",    "Parama Mitra: Best friend (good)",
};

// Each entry is padded to 12 characters, which lines up the closing brackets in a fixed-width
// column. Keep that width when editing a name, as in "Vipat" with four spaces before its mark.
const std::array<const char*, 9> kTarasShort = {
    "Janma  (+/-)", "Sampat   (+)", "Vipat    (-)", "Kshema   (+)", "Pratyak  (-)",
    "Sadhana  (+)", "Naidhana (-)", "Mitra    (+)", "P. Mitra (+)",
};

// 1 male and 2 female agree with the gender column of SignRow and yoniSex of NakshatraRow; 0 means
// none given.
const std::array<const char*, 3> kGenders = {"No", "Male", "Female"};

// Runs from the lowest varna to the highest in the traditional ranking, so a greater index is a
// higher varna.
const std::array<const char*, 4> kVarnas = {"Sudra", "Vaisya", "Kshatriya", "Brahmin"};

// Three-letter forms of kGanaNames, index for index.
const std::array<const char*, 3> kGanas = {"RAK", "MAN", "DEV"};

// Position is the rank that RankCharaKarakas assigns: 0 for the body with the most degrees
// traversed, 7 for the least. The 8 that ComputeKarakas gives the Lagna and Ketu lies just past
// the end.
const std::array<const char*, 8> kKarakas = {"AK", "AmK", "BK", "MK", "PiK", "PK", "GK", "DK"};

// Entry 0 stands for an unknown type, which leaves 1..16 for the sixteen real ones. The number is
// the only link to a type, so inserting or moving an entry renames the types of numbers already in
// use.
const std::array<const char*, 17> kPersonTypes = {
    "Not Known",         "ENTP Searcher", "IFSP Sybarite", "INTJ Sophist",      "EFSJ Player",
    "EFNJ Actor",        "ITSJ Mechanic", "IFNP Dreamer",  "ETSP Legionary",    "ETNJ Enterpriser",
    "IFSJ Keeper",       "ITNP Planner",  "EFSP Massive",  "EFNP Communicator", "ITSP Designer",
    "IFNJ Psychologist", "ETSJ Operator",
};

namespace {

// Serves the tables whose rows are structs: get picks the column to return. It should take the row
// by reference, because the result must point into the constant table itself; with a row taken by
// value, the text could belong to a copy that is gone on return.
template <typename Table, typename Get>
const char* Lookup(const Table& table, int i, Get get) {
    // The size is cast to int to keep the comparison signed. The result for a bad index is an
    // empty literal, not null, so callers can print it without a test. With the 12 rows of kSigns,
    // both -1 and 12 end here.
    if (i < 0 || i >= static_cast<int>(table.size())) return "";
    return get(table[static_cast<std::size_t>(i)]);
}

// Chosen by its two arguments for tables of plain strings, where there is no column to pick.
template <std::size_t N>
const char* Lookup(const std::array<const char*, N>& table, int i) {
    // Entries are passed on as they are. A table declared with more places than it has
    // initialisers would hold null pointers in the rest, and those would be returned, so the
    // declared size must match the list.
    return i < 0 || i >= static_cast<int>(N) ? "" : table[static_cast<std::size_t>(i)];
}

// Follows directly on the last row of kBodies (12), so body numbers run on without a gap. It
// equals the number column of kPoints[0]; subtracting it turns a body number into a point index.
constexpr int kFirstPointBody = 13;  // bodies 13..18 are the first six special points
// Gulika, kPoints[5]. Points numbered 19 and above are not reachable by body number, only by point
// index.
constexpr int kLastPointBody = 18;

}  // namespace

// The sign is not wrapped as in SignLord: 12 gives "" here, not Aries, so callers reduce it first.
const char* SignName(int sign) {
    return Lookup(kSigns, sign, [](const SignRow& r) { return r.english; });
}
// The bytes returned are code page 1251, not UTF-8; output in another encoding needs a conversion.
// This holds for all the Ru functions.
const char* SignNameRu(int sign) {
    return Lookup(kSigns, sign, [](const SignRow& r) { return r.russian.c_str(); });
}
const char* SignCode(int sign) {
    return Lookup(kSigns, sign, [](const SignRow& r) { return r.code; });
}

// Joins two tables into one numbering. BodyNameRu and BodyCode split the range in the same way, so
// a change to the limits affects all three.
const char* BodyName(int body) {
    // Body 17 becomes point 4, Mandi.
    if (body >= kFirstPointBody && body <= kLastPointBody) return PointName(body - kFirstPointBody);
    // Whatever is outside 13..18 is tried against kBodies, so 19 or a negative number fails the
    // bounds check in Lookup and gives "".
    return Lookup(kBodies, body, [](const BodyRow& r) { return r.english; });
}
const char* BodyNameRu(int body) {
    if (body >= kFirstPointBody && body <= kLastPointBody) return PointNameRu(body - kFirstPointBody);
    return Lookup(kBodies, body, [](const BodyRow& r) { return r.russian.c_str(); });
}
// Body 13 gives "BL" from kPoints, body 9 "Ke" from kBodies.
const char* BodyCode(int body) {
    if (body >= kFirstPointBody && body <= kLastPointBody) return PointCode(body - kFirstPointBody);
    return Lookup(kBodies, body, [](const BodyRow& r) { return r.code; });
}

// Takes the same 0-based index as the vedha column, so a partner can be passed straight in:
// Aswini's 17 gives Jyeshta. Chitra's kNoVedha (30) is beyond the 27 rows and gives "".
const char* NakshatraName(int n) {
    return Lookup(kNakshatras, n, [](const NakshatraRow& r) { return r.english; });
}
const char* NakshatraNameRu(int n) {
    return Lookup(kNakshatras, n, [](const NakshatraRow& r) { return r.russian.c_str(); });
}
const char* NakshatraCode(int n) {
    return Lookup(kNakshatras, n, [](const NakshatraRow& r) { return r.code; });
}

// Pada counts from 0: pada 2 of Rohini (3) is 3 * 4 + 2 = 14, "VE". Only the combined index is
// checked, so a pada of 4 slips into the next nakshatra: 4 for Aswini gives Bharani's "LE".
const char* PadaSyllable(int n) {
    return Lookup(kPadaSyllables, n);
}

// The argument is the chart index, not the divisor. The two agree up to 12 and then part: 13 is
// D-16 and 20 is D-60.
const char* VargaCode(int chart) {
    return Lookup(kVargas, chart, [](const VargaRow& r) { return r.code; });
}
// Charts 21..24 have entries in aCharts but no row here, so a loop over all charts gets "" for
// them.
const char* VargaName(int chart) {
    return Lookup(kVargas, chart, [](const VargaRow& r) { return r.english; });
}
const char* VargaNameRu(int chart) {
    return Lookup(kVargas, chart, [](const VargaRow& r) { return r.russian.c_str(); });
}

// Takes a point index, not the number column: Punya, numbered 28, is at index 15.
const char* PointName(int point) {
    return Lookup(kPoints, point, [](const PointRow& r) { return r.english; });
}
const char* PointNameRu(int point) {
    return Lookup(kPoints, point, [](const PointRow& r) { return r.russian.c_str(); });
}
const char* PointCode(int point) {
    return Lookup(kPoints, point, [](const PointRow& r) { return r.code; });
}

const char* WeekdayName(int weekday) {
    return Lookup(kWeekdays, weekday);
}
const char* GenderName(int gender) {
    return Lookup(kGenders, gender);
}
// 0 gives "Not Known", while a number outside the table gives "", so the two cases can be told
// apart.
const char* PersonTypeName(int type) {
    return Lookup(kPersonTypes, type);
}
// Accepts nKaraka unfiltered: bodies without a karaka carry 8 and come out as "".
const char* KarakaName(int karaka) {
    return Lookup(kKarakas, karaka);
}

// The names belong to the engine, so the bound comes from kAyanamsaTypes rather than from a table
// size, and that constant has to follow the engine's list of types.
const char* AyanamsaTypeName(int type) {
    return type < 0 || type >= kAyanamsaTypes ? "" : astro::AyanamsaName(type);
}

// Not symmetric: this is how a regards b. The Moon (2) holds Mercury (4) as a friend, 2, while
// Mercury holds the Moon as an enemy, 1.
int NaturalRelation(int a, int b) {
    // The relation array has no bounds check of its own, and b = 0 would read before its start.
    // The Lagna and the outer planets are turned away here too; their 0 cannot be told from a real
    // neutral.
    if (a < 1 || a > 9 || b < 1 || b > 9) return 0;
    // Rows start at the Lagna but relation starts at the Sun, hence the shift on b alone: Mars
    // towards Mercury is kBodies[3].relation[3], 1, enemy.
    return kBodies[static_cast<std::size_t>(a)].relation[b - 1];
}

}  // namespace qz::chart
