// The built-in place table. Names are written readably here and converted to code page 1251 once.
#include "chart/places.h"

#include "chart/cp1251.h"

namespace qz::chart {

namespace {

// Keeps a fixed list of sixty places and serves it as rows whose names are in code page 1251.
// PlaceTable builds those rows on its first call, and both FindPlace and ApplyPlaceRow read
// through it, so they see the same order. The row index ties them together: FindPlace returns it,
// ApplyPlaceRow takes it and stores it in the place. Reordering rows therefore changes what a
// stored index means, and also moves the default place, which is fixed as index 2.
struct PlaceSource {
    const char* utf8Name;
    // Magnitudes without a sign: a southern or western place can't be expressed here, because
    // ApplyPlaceRow clears both hemisphere flags.
    int latDeg, latMin, lonDeg, lonMin;
    float zone;
};

// clang-format off
// name (UTF-8)                   lat deg, min, lon deg, min, zone   // index
constexpr PlaceSource kPlaces[kPlaceCount] = {
    {"Москва",                    55, 45,  37, 35,  3},  // 0
    {"Санкт-Петербург",           59, 55,  30, 15,  3},  // 1
    {"Владивосток",               43,  8, 131, 54, 10},  // 2
    {"Алма-Ата",                  43, 15,  76, 57,  6},  // 3
    {"Архангельск",               64, 34,  40, 32,  3},  // 4
    {"Баку",                      40, 23,  49, 51,  4},  // 5
    {"Барнаул",                   53, 22,  83, 45,  7},  // 6
    {"Бишкек",                    42, 54,  74, 36,  6},  // 7
    {"Благовещенск",              50, 17, 127, 32,  9},  // 8
    {"Вильнюс",                   54, 41,  25, 19,  3},  // 9
    {"Волгоград",                 48, 44,  44, 25,  4},  // 10
    {"Воронеж",                   51, 40,  39, 10,  3},  // 11
    {"Днепропетровск",            48, 27,  34, 59,  3},  // 12
    {"Донецк",                    48,  0,  37, 48,  3},  // 13
    {"Екатеринбург",              56, 51,  60, 36,  5},  // 14
    {"Ереван",                    40, 11,  44, 30,  4},  // 15
    {"Ижевск",                    56, 51,  53, 14,  4},  // 16
    {"Иркутск",                   52, 16, 104, 20,  8},  // 17
    {"Казань",                    55, 49,  49,  8,  3},  // 18
    {"Караганда",                 49, 50,  73, 10,  6},  // 19
    {"Кемерово",                  55, 20,  86,  5,  7},  // 20
    {"Киев",                      50, 26,  30, 31,  3},  // 21
    {"Кишинев",                   47,  0,  28, 50,  3},  // 22
    {"Комсомольск-на-Амуре",      50, 35, 137,  2, 10},  // 23
    {"Краснодар",                 45,  2,  39,  0,  3},  // 24
    {"Красноярск",                56,  1,  92, 50,  7},  // 25
    {"Львов",                     49, 50,  24,  0,  3},  // 26
    {"Магадан",                   59, 34, 150, 48, 11},  // 27
    {"Минск",                     53, 54,  27, 34,  3},  // 28
    {"Мурманск",                  68, 58,  33,  5,  3},  // 29
    {"Находка",                   42, 48, 132, 52, 10},  // 30
    {"Нижний Новгород",           56, 20,  44,  0,  3},  // 31
    {"Николаев",                  46, 58,  32,  0,  3},  // 32
    {"Новокузнецк",               53, 45,  87,  6,  7},  // 33
    {"Новосибирск",               55,  2,  82, 55,  7},  // 34
    {"Норильск",                  69, 20,  88,  6,  7},  // 35
    {"Одесса",                    46, 28,  30, 44,  3},  // 36
    {"Омск",                      55,  0,  73, 24,  6},  // 37
    {"Оренбург",                  51, 54,  55,  6,  5},  // 38
    {"Пенза",                     53, 13,  45,  0,  3},  // 39
    {"Пермь",                     58,  0,  56, 15,  5},  // 40
    {"Петропавловск-Камчатский",  53,  1, 158, 39, 12},  // 41
    {"Рига",                      56, 57,  24,  6,  3},  // 42
    {"Ростов-на-Дону",            47, 14,  39, 42,  3},  // 43
    {"Рязань",                    54, 38,  39, 44,  3},  // 44
    {"Саратов",                   51, 34,  46,  2,  4},  // 45
    {"Таллин",                    59, 25,  24, 45,  3},  // 46
    {"Ташкент",                   41, 20,  69, 18,  7},  // 47
    {"Тбилиси",                   41, 43,  44, 49,  4},  // 48
    {"Томск",                     56, 30,  84, 58,  7},  // 49
    {"Тула",                      54, 12,  37, 37,  3},  // 50
    {"Улан-Удэ",                  51, 50, 107, 37,  8},  // 51
    {"Уссурийск",                 43, 48, 131, 59, 10},  // 52
    {"Уфа",                       54, 44,  55, 56,  5},  // 53
    {"Хабаровск",                 48, 27, 135,  6, 10},  // 54
    {"Харьков",                   50,  0,  36, 15,  3},  // 55
    {"Челябинск",                 55, 10,  61, 24,  5},  // 56
    {"Чита",                      52,  3, 113, 30,  9},  // 57
    {"Южно-Сахалинск",            46, 58, 142, 42, 11},  // 58
    {"Ярославль",                 57, 37,  39, 52,  3},  // 59
};
// clang-format on

std::array<PlaceRow, kPlaceCount> BuildTable() {
    std::array<PlaceRow, kPlaceCount> rows;
    // Runs over kPlaceCount, not over the rows written out: with fewer initialisers than that, the
    // remaining entries would have a null name.
    for (int i = 0; i < kPlaceCount; ++i) {
        const PlaceSource& p = kPlaces[i];
        // Filled by position, so the order must follow PlaceRow's members; swapping two of the
        // integers would still compile.
        rows[i] = PlaceRow{Utf8ToCp1251(p.utf8Name), p.latDeg, p.latMin, p.lonDeg, p.lonMin, p.zone};
    }
    return rows;
}

}  // namespace

const std::array<PlaceRow, kPlaceCount>& PlaceTable() {
    // A local static is initialised once, even when threads race to the first call, and the
    // returned reference stays valid until program exit.
    static const std::array<PlaceRow, kPlaceCount> table = BuildTable();
    return table;
}

int FindPlace(std::string_view name) {
    const auto& table = PlaceTable();
    for (int i = 0; i < kPlaceCount; ++i) {
        // Exact byte comparison: case and spacing count, and the Latin "Vladivostok" of a default
        // chart gives -1 although its index is 2.
        if (table[i].name == name) return i;
    }
    return -1;
}

void ApplyPlaceRow(int index, PlaceData& place) {
    // at() throws for an index outside 0..59, including FindPlace's -1, before any field of place
    // has changed.
    const PlaceRow& row = PlaceTable().at(index);
    place.nPlaceIndex = index;
    // The narrowing loses nothing, as the largest degree value in the table is 158.
    place.nLatDeg = static_cast<std::uint8_t>(row.nLatDeg);
    place.nLatMin = static_cast<std::uint8_t>(row.nLatMin);
    place.nLonDeg = static_cast<std::uint8_t>(row.nLonDeg);
    place.nLonMin = static_cast<std::uint8_t>(row.nLonMin);
    // The place may still carry flags from an earlier southern or western entry, which would
    // mirror the new coordinates.
    place.bSouth = 0;
    place.bWest = 0;
    // Hours east can be stored directly: with bWest at 0, SetZoneEast would not negate them
    // either, whether or not the chart's zones are signed.
    place.fZone = row.fZone;
}

}  // namespace qz::chart
