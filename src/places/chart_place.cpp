// Chart places from the atlas, their clocks from the zone database, and the texts that describe them.
#include "places/chart_place.h"

#include <cmath>
#include <iterator>

#include "chart/cp1251.h"
#include "chart/moment.h"

namespace qz::places {

namespace {

using chart::Side;

// Turns a gazetteer place and a chart's date and time into the coordinates, place text and clock
// that a chart record stores, and into sentences for the user. SetAtlasPlace fills one side of the
// document and leaves a link with the zone's name; SetClockFromAtlas then reads that link, looks
// up the offset, converts it with ClockFor and writes it with SetRecordClock. The place must come
// before the clock, because the zone comes from the link and local mean time from the place's
// longitude. FieldLookup offers the same steps to field parsing and turns failures into
// FieldError.
constexpr int kHour = 3600;

// A number of 0..99 as two digits.
std::string TwoDigits(int n) {
    // The tens digit is taken modulo 10, so the result stays two characters long even for a larger
    // number: 125 gives "25".
    std::string s(2, '0');
    s[0] = static_cast<char>('0' + n / 10 % 10);
    s[1] = static_cast<char>('0' + n % 10);
    return s;
}

// One row of the lookup in OffsetName, which returns the first row whose three conditions hold. A
// row with a longer prefix must therefore stand before a general one for the same abbreviation, or
// it is never reached.
struct ZoneName {
    const char* abbreviation;
    int dst;             // 1 summer time, 0 standard time, -1 either
    const char* prefix;  // the zone name begins with it; "" any zone
    const char* name;
};

// clang-format off
// The names of the abbreviations the zone database uses, the more particular rows first.
constexpr ZoneName kZoneNames[] = {
    {"GMT",   -1, "",                 "Greenwich Mean Time"},
    {"UTC",   -1, "",                 "Coordinated Universal Time"},
    {"BST",    1, "Europe/",          "British Summer Time"},
    {"BST",    0, "Europe/",          "British Standard Time"},
    {"BDST",  -1, "Europe/",          "British Double Summer Time"},
    {"IST",   -1, "Europe/Dublin",    "Irish Standard Time"},
    {"DMT",   -1, "Europe/Dublin",    "Dublin Mean Time"},
    {"IST",   -1, "Asia/Jerusalem",   "Israel Standard Time"},
    {"IST",   -1, "Asia/Tel_Aviv",    "Israel Standard Time"},
    {"IDT",   -1, "Asia/",            "Israel Daylight Time"},
    {"IDDT",  -1, "Asia/",            "Israel Double Daylight Time"},
    {"IST",   -1, "Asia/",            "India Standard Time"},
    {"WET",   -1, "",                 "Western European Time"},
    {"WEST",  -1, "",                 "Western European Summer Time"},
    {"WEMT",  -1, "",                 "Western European Midsummer Time"},
    {"CET",   -1, "",                 "Central European Time"},
    {"CEST",  -1, "",                 "Central European Summer Time"},
    {"CEMT",  -1, "",                 "Central European Midsummer Time"},
    {"MET",   -1, "",                 "Middle European Time"},
    {"MEST",  -1, "",                 "Middle European Summer Time"},
    {"EET",   -1, "",                 "Eastern European Time"},
    {"EEST",  -1, "",                 "Eastern European Summer Time"},
    {"MMT",   -1, "Europe/Moscow",    "Moscow Mean Time"},
    {"MST",   -1, "Europe/Moscow",    "Moscow Summer Time"},
    {"MDST",  -1, "Europe/Moscow",    "Moscow Double Summer Time"},
    {"MSK",   -1, "",                 "Moscow Time"},
    {"MSD",   -1, "",                 "Moscow Summer Time"},
    {"MSM",   -1, "",                 "Moscow Midsummer Time"},
    {"AMT",   -1, "Europe/Amsterdam", "Amsterdam Mean Time"},
    {"NST",   -1, "Europe/Amsterdam", "Netherlands Summer Time"},
    {"CST",   -1, "America/Havana",   "Cuba Standard Time"},
    {"CDT",   -1, "America/Havana",   "Cuba Daylight Time"},
    {"NST",   -1, "America/St_Johns", "Newfoundland Standard Time"},
    {"NDT",   -1, "America/St_Johns", "Newfoundland Daylight Time"},
    {"NWT",   -1, "America/St_Johns", "Newfoundland War Time"},
    {"NPT",   -1, "America/St_Johns", "Newfoundland Peace Time"},
    {"NDDT",  -1, "America/St_Johns", "Newfoundland Double Daylight Time"},
    {"HST",   -1, "America/Adak",     "Hawaii-Aleutian Standard Time"},
    {"HDT",   -1, "America/Adak",     "Hawaii-Aleutian Daylight Time"},
    {"EST",   -1, "",                 "Eastern Standard Time"},
    {"EDT",   -1, "",                 "Eastern Daylight Time"},
    {"EWT",   -1, "",                 "Eastern War Time"},
    {"EPT",   -1, "",                 "Eastern Peace Time"},
    {"CST",   -1, "Asia/",            "China Standard Time"},
    {"CDT",   -1, "Asia/",            "China Daylight Time"},
    {"CST",   -1, "",                 "Central Standard Time"},
    {"CDT",   -1, "",                 "Central Daylight Time"},
    {"CWT",   -1, "",                 "Central War Time"},
    {"CPT",   -1, "",                 "Central Peace Time"},
    {"MST",   -1, "",                 "Mountain Standard Time"},
    {"MDT",   -1, "",                 "Mountain Daylight Time"},
    {"MWT",   -1, "",                 "Mountain War Time"},
    {"MPT",   -1, "",                 "Mountain Peace Time"},
    {"PST",   -1, "Asia/Manila",      "Philippine Standard Time"},
    {"PDT",   -1, "Asia/Manila",      "Philippine Daylight Time"},
    {"PST",   -1, "",                 "Pacific Standard Time"},
    {"PDT",   -1, "",                 "Pacific Daylight Time"},
    {"PWT",   -1, "",                 "Pacific War Time"},
    {"PPT",   -1, "",                 "Pacific Peace Time"},
    {"AKST",  -1, "",                 "Alaska Standard Time"},
    {"AKDT",  -1, "",                 "Alaska Daylight Time"},
    {"HST",   -1, "",                 "Hawaii Standard Time"},
    {"HDT",   -1, "",                 "Hawaii Daylight Time"},
    {"HWT",   -1, "",                 "Hawaii War Time"},
    {"HPT",   -1, "",                 "Hawaii Peace Time"},
    {"AST",   -1, "America/",         "Atlantic Standard Time"},
    {"ADT",   -1, "America/",         "Atlantic Daylight Time"},
    {"AWT",   -1, "America/",         "Atlantic War Time"},
    {"APT",   -1, "America/",         "Atlantic Peace Time"},
    {"JST",   -1, "",                 "Japan Standard Time"},
    {"JDT",   -1, "",                 "Japan Daylight Time"},
    {"KST",   -1, "",                 "Korea Standard Time"},
    {"KDT",   -1, "",                 "Korea Daylight Time"},
    {"HKT",   -1, "",                 "Hong Kong Time"},
    {"HKST",  -1, "",                 "Hong Kong Summer Time"},
    {"HKWT",  -1, "",                 "Hong Kong Winter Time"},
    {"PKT",   -1, "",                 "Pakistan Standard Time"},
    {"PKST",  -1, "",                 "Pakistan Summer Time"},
    {"AEST",  -1, "",                 "Australian Eastern Standard Time"},
    {"AEDT",  -1, "",                 "Australian Eastern Daylight Time"},
    {"ACST",  -1, "",                 "Australian Central Standard Time"},
    {"ACDT",  -1, "",                 "Australian Central Daylight Time"},
    {"AWST",  -1, "",                 "Australian Western Standard Time"},
    {"AWDT",  -1, "",                 "Australian Western Daylight Time"},
    {"NZMT",  -1, "",                 "New Zealand Mean Time"},
    {"NZST",  -1, "",                 "New Zealand Standard Time"},
    {"NZDT",  -1, "",                 "New Zealand Daylight Time"},
    {"SAST",  -1, "",                 "South African Standard Time"},
    {"CAT",   -1, "",                 "Central Africa Time"},
    {"EAT",   -1, "",                 "East Africa Time"},
    {"WAT",   -1, "",                 "West Africa Time"},
    {"WAST",  -1, "",                 "West Africa Summer Time"},
    {"WIB",   -1, "",                 "Western Indonesia Time"},
    {"WITA",  -1, "",                 "Central Indonesia Time"},
    {"WIT",   -1, "",                 "Eastern Indonesia Time"},
    {"SST",   -1, "Pacific/",         "Samoa Standard Time"},
    {"ChST",  -1, "",                 "Chamorro Standard Time"},
    {"LMT",   -1, "",                 "local mean time"},
};

// Indexed by month minus one, so January is entry 0.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Plain Latin letters for U+00C0..U+017F, as code page 1251 lacks them.
constexpr const char* kLatinPlain[] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",    // 00C0
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "Th", "ss",  // 00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",    // 00E0
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u", "y", "th", "y",   // 00F0
    "A", "a", "A", "a", "A", "a", "C",  "c", "C", "c", "C", "c", "C", "c", "D", "d",    // 0100
    "D", "d", "E", "e", "E", "e", "E",  "e", "E", "e", "E", "e", "G", "g", "G", "g",    // 0110
    "G", "g", "G", "g", "H", "h", "H",  "h", "I", "i", "I", "i", "I", "i", "I", "i",    // 0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",   // 0130
    "l", "L", "l", "N", "n", "N", "n",  "N", "n", "n", "N", "n", "O", "o", "O", "o",    // 0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",   // 0150
    "S", "s", "T", "t", "T", "t", "T",  "t", "U", "u", "U", "u", "U", "u", "U", "u",    // 0160
    "U", "u", "U", "u", "W", "w", "Y",  "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",    // 0170
};
// clang-format on
static_assert(std::size(kLatinPlain) == 0x180 - 0xC0);

// A UTF-8 text in code page 1251, Latin letters with marks as their plain letters.
std::string ToCp1251(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // DecodeUtf8 moves i past the character it reads, and that is what ends this loop.
        const char32_t cp = chart::DecodeUtf8(utf8, i);
        const int byte = chart::Cp1251ByteOf(cp);
        // The code page's own byte comes first, so Cyrillic letters and signs that it has are
        // kept, and only the rest go through the substitutions below.
        if (byte >= 0) {
            out += static_cast<char>(byte);
        } else if (cp >= 0xC0 && cp <= 0x17F) {
            // The table starts at U+00C0, hence the subtraction: U+00E9 gives index 41, which is
            // "e". Entries are strings because some letters become two, such as "AE" or "ss", so
            // the output can have more characters than the input.
            out += kLatinPlain[cp - 0xC0];
        } else if (cp == 0x218 || cp == 0x21A) {  // Ș Ț
            // These comma-below letters lie beyond the end of the table, which stops at U+017F, so
            // they need cases of their own.
            out += cp == 0x218 ? 'S' : 'T';
        } else if (cp == 0x219 || cp == 0x21B) {
            out += cp == 0x219 ? 's' : 't';
        } else if (cp == 0x2BB || cp == 0x2BC) {  // the okina and the modifier apostrophe
            out += '\'';
        } else {
            // Each character without a substitute becomes one question mark, however many bytes it
            // took in UTF-8.
            out += '?';
        }
    }
    return out;
}

bool FitsCp1251(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Uses the same byte test as ToCp1251, so true means that ToCp1251 would make no
        // substitution. An empty text fits.
        if (chart::Cp1251ByteOf(chart::DecodeUtf8(utf8, i)) < 0) return false;
    }
    return true;
}

std::string Angle(int degrees, int minutes, const char* hemisphere) {
    // Only the minutes are padded: 0 and 7 with "W" give 0°07′W. The signs are UTF-8, so this text
    // is for messages and not for the record's code page 1251 fields.
    return std::to_string(degrees) + "\u00B0" + TwoDigits(minutes) + "\u2032" + hemisphere;
}

}  // namespace

LocalTime LocalTimeOf(const chart::MomentData& m) {
    // The calendar's own conversion makes the day; a whole day's MJD is exact.
    const double mjd = chart::CalendarToMjd(m.nYear, m.nMonth, m.nDay, 0, 0, 0, m.nEra);
    // Converting back from the day number is what normalises a date such as 31 February, since the
    // day number has a single calendar date.
    const chart::CalendarDate day = chart::MjdToCalendar(mjd);
    // The time of day is copied from the record and never passes through the day number, so no
    // rounding of a day's fraction can shift a second.
    return LocalTime{day.year, day.month, day.day, m.nHour, m.nMinute, m.nSecond};
}

void SetMomentTo(chart::MomentData& m, const LocalTime& t) {
    // The astronomical count has a year 0, which the record's years with an era do not: 0 becomes
    // 1 BC and -43 becomes 44 BC. The era flag on the next line must use the same test.
    m.nYear = t.year > 0 ? t.year : 1 - t.year;
    m.nEra = t.year > 0 ? 0 : 1;
    m.nMonth = t.month;
    m.nDay = t.day;
    m.nHour = t.hour;
    m.nMinute = t.minute;
    m.nSecond = t.second;
}

OffsetResult OffsetForMoment(std::string_view zone, const chart::MomentData& moment) {
    // The moment is normalised first, so the lookup sees a real calendar date even when the
    // record's day runs past the end of its month.
    return OffsetAt(zone, LocalTimeOf(moment));
}

RecordClock ClockFor(const ZoneOffset& offset, const chart::PlaceData& place) {
    RecordClock clock;
    if (offset.lmt) {
        // The chart's local mean time is that of the place's own longitude, not of the zone's city.
        clock.zoneEast = std::round(chart::PlaceLongitude(place) * 240.0) / 3600.0;
        // The summer time flag keeps its default 0 here, so a clock never has both flags set.
        clock.lmt = 1;
    } else {
        // The record adds one hour for its flag, so the zone holds the remainder. British double
        // summer time, two hours east in total, is stored as zone 1 with the flag set.
        clock.zoneEast = offset.RecordZoneSeconds() / 3600.0;
        clock.dst = offset.dst ? 1 : 0;
    }
    // The clock is returned even when it does not fit, so a caller must test inRange before using
    // it. SetClockFromAtlas and ZoneHistoryOf both do.
    clock.inRange = chart::kZoneRule.Holds(clock.zoneEast);
    return clock;
}

events::ZoneHistory ZoneHistoryOf(const chart::CQZDoc& doc, Side side) {
    const std::string zone = SideLink(doc, side).zone;
    // An unknown zone name is treated like a missing one: the caller gets an empty function, which
    // it must test for before calling.
    if (zone.empty() || !ZoneExists(zone)) return {};
    // Copied, not referenced, because the returned function keeps the place and may be called
    // after the document has changed.
    const chart::PlaceData place = SidePlace(doc, side);
    const chart::MomentData& moment = SideMoment(doc, side);
    events::ClockOffset fallback;
    fallback.lmt = moment.nLmt == 1;
    // Local mean time wins over the summer time flag, so the fallback has at most one of the two
    // set, as ClockFor's result does.
    fallback.dst = moment.nDst == 1 && !fallback.lmt;
    // The record's full offset less the flag's hour, so that zone plus flag gives the same total
    // again: 7200 seconds with summer time leaves 3600.
    fallback.zoneSeconds =
        events::OffsetSeconds(doc, side == Side::Birth ? events::Which::kBirth : events::Which::kTransit) -
        (fallback.dst ? 3600 : 0);
    // Everything is captured by value, so the function does not depend on the document's lifetime.
    // It also means that later edits to the place or clock are not seen, and the history must be
    // built again after them.
    return [zone, place, fallback](events::Instant t) {
        // The zone database counts from the Unix epoch, so the instant is shifted to that origin
        // first.
        const std::optional<ZoneOffset> offset = OffsetAtUniversal(zone, t - events::kUnixEpoch);
        if (!offset) return fallback;
        const RecordClock clock = ClockFor(*offset, place);
        // The range is checked for each instant, since one zone can have offsets that fit at some
        // dates and not at others.
        if (!clock.inRange) return fallback;
        events::ClockOffset c;
        // Rounded, not cut, because hours held as a fraction may come back a hair under the whole
        // second, and cutting would then lose one.
        c.zoneSeconds = static_cast<int>(std::lround(clock.zoneEast * 3600.0));
        c.dst = clock.dst == 1;
        c.lmt = clock.lmt == 1;
        return c;
    };
}

// Does not check the range itself; SetClockFromAtlas rejects a clock that does not fit before it
// calls this.
void SetRecordClock(chart::CQZDoc& doc, Side side, const RecordClock& clock) {
    const bool birth = side == Side::Birth;
    chart::PlaceData& place = birth ? doc.m_natalPlace : doc.m_transitPlace;
    chart::MomentData& moment = birth ? doc.m_natal : doc.m_transit;
    doc.SetZoneEast(place, clock.zoneEast);
    // Both flags are written each time, so one left from an earlier clock cannot combine with the
    // new zone.
    moment.nDst = clock.dst;
    moment.nLmt = clock.lmt;
}

std::string UtcOffsetText(int secondsEast) {
    // The digits come from the magnitude and the sign is written apart. For -37800 this gives 10
    // and 30, hence "UTC−10:30"; dividing the negative number would give negative parts.
    const int a = std::abs(secondsEast);
    std::string text = secondsEast < 0 ? "UTC\u2212" : "UTC+";
    // Appended piece by piece: GCC 12 warns falsely on chained operator+ of strings.
    text += TwoDigits(a / kHour);
    text += ':';
    text += TwoDigits(a / 60 % 60);
    // Old local mean times often have odd seconds: 1172 gives "UTC+00:19:32", while 3600 stops at
    // "UTC+01:00".
    if (a % 60 != 0) {
        text += ':';
        text += TwoDigits(a % 60);
    }
    return text;
}

std::string ClockText(const LocalTime& t) {
    std::string text = TwoDigits(t.hour);
    text += ':';
    text += TwoDigits(t.minute);
    text += ':';
    text += TwoDigits(t.second);
    return text;
}

std::string DateText(const chart::MomentData& m) {
    // The date shown is the normalised one, so a message names the day that the offset was looked
    // up for, even if the record holds 31 February.
    const LocalTime t = LocalTimeOf(m);
    std::string text = std::to_string(t.day) + " " + kMonths[(t.month - 1) % 12] + " ";
    // LocalTime has the year in astronomical form, so zero and below are BC years, turned back by
    // 1 - year.
    text += t.year > 0 ? std::to_string(t.year) : std::to_string(1 - t.year) + " BC";
    return text;
}

std::string OffsetName(const ZoneOffset& offset, std::string_view zone) {
    for (const ZoneName& n : kZoneNames) {
        // "BST" in Europe/London gives "British Summer Time" with summer time on and "British
        // Standard Time" with it off. The abbreviation alone is not enough, since several, such as
        // "IST" and "CST", stand for different names in different zones.
        if (offset.abbreviation == n.abbreviation && (n.dst < 0 || n.dst == (offset.dst ? 1 : 0)) &&
            zone.substr(0, std::string_view(n.prefix).size()) == n.prefix) {
            return n.name;
        }
    }
    // Reached only when no row matched. Two hours or more of saving is tested first, because such
    // an offset also counts as summer time and would otherwise get the plainer words.
    std::string kind = offset.saveSeconds >= 2 * kHour ? "double summer time"
                       : offset.dst                    ? "summer time"
                                                       : "standard time";
    // "+0630" says no more than the offset itself.
    const bool lettered =
        !offset.abbreviation.empty() && offset.abbreviation[0] != '+' && offset.abbreviation[0] != '-';
    // Only an abbreviation made of letters is added, giving for example "summer time (XYZT)".
    if (lettered) kind += " (" + offset.abbreviation + ")";
    return kind;
}

std::string DescribeClock(const ZoneOffset& offset, std::string_view zone, const chart::MomentData& moment,
                          const chart::PlaceData& place) {
    if (offset.lmt) {
        // The offset is worked out again from the place, because the record holds that value and
        // not the database's local mean time for the zone's city.
        const RecordClock clock = ClockFor(offset, place);
        const int seconds = static_cast<int>(std::lround(clock.zoneEast * 3600.0));
        const std::string lon = Angle(place.nLonDeg, place.nLonMin, place.bWest == 1 ? "W" : "E");
        return UtcOffsetText(seconds) + ", local mean time of the place's longitude " + lon + ", on " +
               DateText(moment) + " (the time zone database has no standard time here then)";
    }
    // The total offset is shown, with any summer time in it, so it is the difference a user reads
    // off the clock and not the zone stored in the record.
    return UtcOffsetText(offset.totalSeconds) + ", " + OffsetName(offset, zone) + ", on " + DateText(moment);
}

chart::PlaceData PlaceCoordinates(const Place& place) {
    chart::PlaceData p;
    // An index of -1 goes with coordinates that are given directly.
    p.nPlaceIndex = -1;
    // Whole arc-minutes, cut; 89°59′ at most as the record's latitude allows.
    const auto split = [](double degrees, int maxDegrees, std::uint8_t& d, std::uint8_t& m) {
        // The cut is made on the magnitude, so both hemispheres go toward zero: -0.1278 degrees is
        // 7.668 minutes and becomes 7. The tiny addition keeps a whole minute that floating point
        // left just below itself from falling to the one before.
        const int minutes =
            std::min(static_cast<int>(std::fabs(degrees) * 60.0 + 1e-9), maxDegrees * 60 + 59);
        d = static_cast<std::uint8_t>(minutes / 60);
        m = static_cast<std::uint8_t>(minutes % 60);
    };
    split(place.latitude, 89, p.nLatDeg, p.nLatMin);
    // The same cap holds longitude to 179°59′, so a place at exactly 180 degrees is stored one
    // minute short of it.
    split(place.longitude, 179, p.nLonDeg, p.nLonMin);
    // The sign lives only in these flags, as the degrees and minutes are magnitudes. A place at
    // 0°07′W has 0 degrees, so a negative degree could not carry it. Exactly zero counts as north
    // and east.
    p.bSouth = place.latitude < 0 ? 1 : 0;
    p.bWest = place.longitude < 0 ? 1 : 0;
    return p;
}

std::string CoordinatesText(const chart::PlaceData& p) {
    return Angle(p.nLatDeg, p.nLatMin, p.bSouth == 1 ? "S" : "N") + " " +
           Angle(p.nLonDeg, p.nLonMin, p.bWest == 1 ? "W" : "E");
}

bool HasCyrillic(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = chart::DecodeUtf8(utf8, i);
        // One letter of the Cyrillic block U+0400 to U+04FF is enough, so a mixed text counts as
        // Cyrillic and an empty one does not.
        if (cp >= 0x400 && cp <= 0x4FF) return true;
    }
    return false;
}

std::string PlaceTitle(const Place& place, bool russian) {
    // The region has no Russian name in the data; the Russian title is the name and the country.
    if (russian && !place.nameRu.empty()) {
        std::string title = place.nameRu;
        // Without a Russian country name the other one is used, so the title can mix scripts
        // rather than lose its country.
        const std::string& country = place.countryNameRu.empty() ? place.countryName : place.countryNameRu;
        // The country is left out when it has the same name as the place, as for a city-state, so
        // the name is not said twice.
        if (!country.empty() && country != place.nameRu) title += ", " + country;
        return title;
    }
    return PlaceLabel(place);
}

std::string ChoiceText(const Place& place, bool russian) {
    // The coordinates take the same path as the record's, so the line shows the cut minutes that
    // choosing this place will store.
    return PlaceTitle(place, russian) + " \u00B7 " + CoordinatesText(PlaceCoordinates(place)) + " \u00B7 " +
           place.zone;
}

std::string RecordPlaceText(const Place& place, bool russian) {
    // Without a Russian name the choice of language has no effect, and the steps below write the
    // ordinary label.
    if (russian && !place.nameRu.empty()) return ToCp1251(PlaceTitle(place, true));
    // The gazetteer's plain form of a name written in letters the code page lacks ("Sao Paulo").
    Place plain = place;
    // Tried for the name alone and before ToCp1251, whose table covers only Latin letters with
    // marks; a name in another script would otherwise become question marks. The region and
    // country still rely on that table.
    if (!FitsCp1251(place.name) && !place.asciiName.empty()) plain.name = place.asciiName;
    return ToCp1251(PlaceLabel(plain));
}

const chart::PlaceData& SidePlace(const chart::CQZDoc& doc, Side side) {
    // Returns a reference into the document, so it shows later changes and must not outlive the
    // document. The same holds for SideMoment and SideLink.
    return side == Side::Birth ? doc.m_natalPlace : doc.m_transitPlace;
}

const chart::MomentData& SideMoment(const chart::CQZDoc& doc, Side side) {
    return side == Side::Birth ? doc.m_natal : doc.m_transit;
}

const chart::AtlasLink& SideLink(const chart::CQZDoc& doc, Side side) {
    return side == Side::Birth ? doc.m_extension.natalAtlas : doc.m_extension.transitAtlas;
}

void SetAtlasPlace(chart::CQZDoc& doc, Side side, const Place& place, bool russian) {
    // The moment is left alone, so its summer time and local mean time flags are still those of
    // the old clock until SetClockFromAtlas succeeds.
    const bool birth = side == Side::Birth;
    (birth ? doc.m_natalPlace : doc.m_transitPlace) = PlaceCoordinates(place);
    (birth ? doc.m_strPlace : doc.m_strTransitPlace) = RecordPlaceText(place, russian);
    (birth ? doc.m_extension.natalAtlas : doc.m_extension.transitAtlas) =
        chart::AtlasLink{place.id, place.zone};
}

std::string GapMessage(const OffsetResult& r, std::string_view zone, const chart::MomentData& moment) {
    // Meant for a result whose status is gap: there, offset is the one in force before the jump
    // and later the one after it, with before and after as the clock readings on either side.
    return ClockText(LocalTimeOf(moment)) + " on " + DateText(moment) + " did not exist in " +
           std::string(zone) + ": the clocks went from " + ClockText(r.before) + " (" +
           r.offset.abbreviation + ") straight to " + ClockText(r.after) + " (" + r.later.abbreviation + ")";
}

ClockUpdate SetClockFromAtlas(chart::CQZDoc& doc, Side side, Repeated repeated) {
    ClockUpdate update;
    // The side must already have its link and its coordinates, so SetAtlasPlace or an equal step
    // comes first.
    const std::string zone = SideLink(doc, side).zone;
    const chart::MomentData& moment = SideMoment(doc, side);
    update.result = OffsetForMoment(zone, moment);
    const OffsetResult& r = update.result;
    using Status = OffsetResult::Status;
    if (r.status == Status::gap) {
        update.message = GapMessage(r, zone, moment);
        return update;
    }
    // What remains besides a unique or repeated reading has no offset to use, so the lookup's own
    // message is passed on.
    if (r.status != Status::unique && r.status != Status::ambiguous) {
        update.message = r.message;
        return update;
    }
    // The caller's choice counts only for a repeated reading. With a unique one, asking for the
    // later changes nothing.
    const ZoneOffset& offset =
        r.status == Status::ambiguous && repeated == Repeated::later ? r.later : r.offset;
    const RecordClock clock = ClockFor(offset, SidePlace(doc, side));
    // Tested before anything is written, so a refused clock leaves the zone and both flags as they
    // were.
    if (!clock.inRange) {
        update.message = "the time zone database gives " + UtcOffsetText(offset.totalSeconds) + " for " +
                         zone + " on " + DateText(moment) + ", outside the chart's zones of -12 to +14 hours";
        return update;
    }
    SetRecordClock(doc, side, clock);
    // Set only after the record is written, so callers can take an empty value to mean failure, as
    // FieldLookup::SetClock does.
    update.used = offset;
    return update;
}

std::string FieldLookup::FindCity(std::string_view query, chart::PlaceData& place, std::string& name,
                                  chart::AtlasLink& link) const {
    if (!atlas_) throw chart::FieldError(unavailable_);
    // Asks for a single result, so the search's own ranking decides between places of the same
    // name.
    const std::vector<Place> found = atlas_->Search(query, SearchOptions{"", 1});
    if (found.empty()) throw chart::FieldError("no place of the atlas matches '" + std::string(query) + "'");
    const Place& best = found.front();
    // The script of the query picks the language: a city typed in Cyrillic gets its Russian name,
    // where there is one, in both the record and the reply.
    const bool russian = HasCyrillic(query);
    const chart::PlaceData filled = PlaceCoordinates(best);
    // The fields are copied one by one so that the zone already in the place survives. Assigning
    // the whole of filled would reset it to 0.
    place.nPlaceIndex = -1;
    place.nLatDeg = filled.nLatDeg;
    place.nLatMin = filled.nLatMin;
    place.bSouth = filled.bSouth;
    place.nLonDeg = filled.nLonDeg;
    place.nLonMin = filled.nLonMin;
    place.bWest = filled.bWest;
    name = RecordPlaceText(best, russian);
    // SetClock later reads the zone from this link, so the caller must store it in the document
    // before asking for the clock.
    link = chart::AtlasLink{best.id, best.zone};
    // The reply is UTF-8 for display, while name above is in code page 1251 for the record; the
    // two are not interchangeable.
    return PlaceTitle(best, russian);
}

std::string FieldLookup::SetClock(chart::CQZDoc& doc, Side side, bool later) const {
    const ClockUpdate update = SetClockFromAtlas(doc, side, later ? Repeated::later : Repeated::first);
    if (!update.used) {
        // A reading that did not exist is the time's fault; the rest, the zone's.
        const bool timeFault = update.result.status == OffsetResult::Status::gap;
        // The second argument names the field at fault, so a reading inside a gap points at the
        // time that was entered.
        throw chart::FieldError(update.message, timeFault ? "time" : "");
    }
    // Described from the document after the write. For local mean time the text uses the place's
    // longitude, as the stored clock does, so the two agree.
    return DescribeClock(*update.used, SideLink(doc, side).zone, SideMoment(doc, side), SidePlace(doc, side));
}

}  // namespace qz::places
