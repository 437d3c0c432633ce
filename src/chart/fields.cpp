// The field table, the readers of field texts and the application of field values to a chart.
#include "chart/fields.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "chart/cp1251.h"
#include "chart/names.h"
#include "chart/places.h"

namespace qz::chart {

namespace {

std::string Number(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Labelled(std::string_view label, const std::string& what) {
    return label.empty() ? what : std::string(label) + " " + what;
}

std::string Quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 warns falsely on chained operator+ of strings.
    std::string q = "'";
    q += text;
    q += '\'';
    return q;
}

long long ReadWhole(const ValueRule& rule, std::string_view text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || p != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        throw FieldError(rule.NotWhole(text));
    }
    if (ec == std::errc::result_out_of_range) throw FieldError(rule.Outside(text));
    if (!rule.Holds(static_cast<double>(v))) throw FieldError(rule.Outside(std::to_string(v)));
    return v;
}

double ReadReal(const ValueRule& rule, std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    if (text.empty() || p != end || ec != std::errc()) throw FieldError(rule.NotNumber(text));
    if (!rule.Holds(v)) throw FieldError(rule.Outside(text));
    return v + 0.0;  // no negative zero
}

// A zone: an optional sign, then a number of hours as ReadReal takes it.
FieldValue ParseZone(const FieldRule& f, std::string_view text) {
    const ValueRule& rule = f.values[0];
    const bool sign = !text.empty() && (text.front() == '+' || text.front() == '-');
    const std::string_view digits = sign ? text.substr(1) : text;
    double v = 0;
    const char* end = digits.data() + digits.size();
    const auto [p, ec] = std::from_chars(digits.data(), end, v, std::chars_format::fixed);
    // from_chars takes a minus of its own: "--5" is no zone.
    if (digits.empty() || digits.front() == '-' || p != end || ec != std::errc()) {
        throw FieldError(rule.NotNumber(text));
    }
    if (text.front() == '-') v = -v;
    if (!rule.Holds(v)) throw FieldError(rule.Outside(text));
    return ZoneValue{v + 0.0, sign};  // no negative zero
}

// The length of the run of ASCII digits (the regular expressions' \\d) from text[pos] on.
std::size_t DigitRun(std::string_view text, std::size_t pos) {
    std::size_t n = 0;
    while (pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9') ++n;
    return n;
}

int Part(std::string_view digits, const ValueRule& rule) {
    return static_cast<int>(ReadWhole(rule, digits));
}

// Numbers of digits joined by one separator: the parts of "1990-07-15" or "13:45:00". Empty when the
// text is not min..max such runs with the separator between them (each run at least one digit).
std::vector<std::string_view> DigitGroups(std::string_view text, char separator, std::size_t min,
                                          std::size_t max) {
    std::vector<std::string_view> groups;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t n = DigitRun(text, pos);
        if (n == 0 || groups.size() == max) return {};
        groups.push_back(text.substr(pos, n));
        pos += n;
        if (pos == text.size()) break;
        if (text[pos] != separator) return {};
        ++pos;
    }
    if (groups.size() < min) return {};
    return groups;
}

FieldValue ParseText(const FieldRule& f, std::string_view utf8) {
    std::string text = Utf8ToCp1251(utf8);
    if (static_cast<double>(text.size()) > f.values[0].hi) throw FieldError(f.values[0].TooLong(text.size()));
    if (std::string fault = TextFault(text); !fault.empty()) throw FieldError(fault);
    return text;
}

// A query for the atlas, kept as typed (UTF-8): the atlas searches in any script.
FieldValue ParseQuery(const FieldRule& f, std::string_view utf8) {
    std::size_t chars = 0;
    bool blank = true;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
        if (c != ' ' && c != '\t') blank = false;
    }
    if (blank) throw FieldError("expected a place name (got " + Quoted(utf8) + ")");
    if (static_cast<double>(chars) > f.values[0].hi) throw FieldError(f.values[0].TooLong(chars));
    return std::string(utf8);
}

FieldValue ParseZoneName(const FieldRule&, std::string_view text) {
    if (!IsZoneName(text)) {
        throw FieldError("expected a time zone name such as Europe/Moscow (got " + Quoted(text) + ")");
    }
    return std::string(text);
}

FieldValue ParseWhole(const FieldRule& f, std::string_view text) {
    return ReadWhole(f.values[0], text);
}

FieldValue ParseReal(const FieldRule& f, std::string_view text) {
    return ReadReal(f.values[0], text);
}

// Read by hand rather than by std::regex, which costs tens of microseconds a text (a batch of charts
// reads several a row): digits, a dash, digits, a dash, digits.
FieldValue ParseDate(const FieldRule& f, std::string_view text) {
    const std::vector<std::string_view> g = DigitGroups(text, '-', 3, 3);
    if (g.empty()) throw FieldError("expected YYYY-MM-DD (got " + Quoted(text) + ")");
    return DateValue{Part(g[0], f.values[0]), Part(g[1], f.values[1]), Part(g[2], f.values[2])};
}

FieldValue ParseClock(const FieldRule& f, std::string_view text) {
    const std::vector<std::string_view> g = DigitGroups(text, ':', 2, 3);
    if (g.empty()) throw FieldError("expected HH:MM or HH:MM:SS (got " + Quoted(text) + ")");
    return ClockValue{Part(g[0], f.values[0]), Part(g[1], f.values[1]),
                      g.size() == 3 ? Part(g[2], f.values[2]) : 0};
}

// Degrees of one to three digits, the hemisphere's letter (the lower-case initial of the dialogs' list
// item, either case), two digits of minutes: 55n45, 118w15.
FieldValue ParseAngle(const FieldRule& f, std::string_view text, const char* example) {
    const char plus = static_cast<char>(std::tolower(static_cast<unsigned char>(f.items[0][0])));
    const char minus = static_cast<char>(std::tolower(static_cast<unsigned char>(f.items[1][0])));
    const std::size_t degrees = DigitRun(text, 0);
    const char h = degrees < text.size() ? text[degrees] : '\0';
    const bool letter = h == plus || h == minus || h == plus - 32 || h == minus - 32;
    if (degrees < 1 || degrees > 3 || !letter || text.size() != degrees + 3 ||
        DigitRun(text, degrees + 1) != 2) {
        throw FieldError(std::string("expected degrees, ") + plus + " or " + minus +
                         ", two digits of minutes, as " + example + " (got " + Quoted(text) + ")");
    }
    return AngleValue{Part(text.substr(0, degrees), f.values[0]), Part(text.substr(degrees + 1), f.values[1]),
                      h == minus || h == minus - 32};
}

FieldValue ParseLatitude(const FieldRule& f, std::string_view text) {
    return ParseAngle(f, text, "55n45");
}

FieldValue ParseLongitude(const FieldRule& f, std::string_view text) {
    return ParseAngle(f, text, "37e35");
}

// A year of the common era or, with "BC" after it, before it (470BC, 470 BC): its astronomical number
// (1 BC is 0, 470 BC is -469).
FieldValue ParseEraYear(const FieldRule& f, std::string_view text) {
    // Digits, an optional space, an optional BC in either case.
    const std::size_t digits = DigitRun(text, 0);
    std::size_t pos = digits;
    if (pos < text.size() && text[pos] == ' ') ++pos;
    const bool bc = text.size() - pos == 2 && (text[pos] == 'B' || text[pos] == 'b') &&
                    (text[pos + 1] == 'C' || text[pos + 1] == 'c');
    if (bc) pos += 2;
    if (digits == 0 || pos != text.size())
        throw FieldError("expected a year, or a year and BC (got " + Quoted(text) + ")");
    const long long year = Part(text.substr(0, digits), f.values[0]);
    return bc ? 1 - year : year;
}

// The lower-case first word of a list item: the keyword that names it on a command line.
std::string Keyword(const std::string& item) {
    std::string word = item.substr(0, item.find(' '));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// An item of the field's list named by its keyword ("classic", "precise"): its index.
FieldValue ParseKeyword(const FieldRule& f, std::string_view text) {
    std::string expected;
    for (std::size_t k = 0; k < f.items.size(); ++k) {
        const std::string word = Keyword(f.items[k]);
        if (text == word) return static_cast<long long>(k);
        expected += (k == 0 ? "" : k + 1 == f.items.size() ? " or " : ", ") + word;
    }
    throw FieldError("expected " + expected + " (got " + Quoted(text) + ")");
}

template <std::size_t N>
std::vector<std::string> Items(const std::array<const char*, N>& names) {
    return {names.begin(), names.end()};
}

// A whole number that picks an item of a list.
ValueRule IndexRule(std::size_t items) {
    return {ValueRule::Kind::Whole, "", 0, static_cast<double>(items) - 1};
}

const std::array<const char*, 3> kYearTypeItems = {"Year = 365.2425", "Year = 360 days", "Year = 365.25"};
const std::array<const char*, 2> kEngineItems = {"Classic series", "Precise"};
const std::array<const char*, 2> kNodeItems = {"Mean", "True"};

std::vector<FieldRule> MakeFields() {
    using F = FieldId;
    constexpr Side B = Side::Birth;
    constexpr Side T = Side::Transit;
    constexpr bool kTwin = true;
    const ValueRule ayanamsa{ValueRule::Kind::Whole, "", 0, kAyanamsaTypes - 1};
    // clang-format off
    // id, side, transit twin, name, title, metavar, help;
    //     values, the dialogs' list, reader
    return {
        {F::Name,        B, false, "name",         "Name",            "TEXT",          "name, at most {0} characters",
             {kNameRule},                        {},                        ParseText},
        {F::SecondName,  B, false, "second-name",  "Second name",     "TEXT",          "second name, at most {0} characters",
             {kNameRule},                        {},                        ParseText},
        {F::Place,       B, kTwin, "place",        "Place",           "TEXT",          "place name; a name of the place table (e.g. Москва) also sets its coordinates, zone and index; coordinate and zone options below win",
             {kFreeTextRule},                    {},                        ParseText},
        {F::City,        B, kTwin, "city",         "City",            "QUERY",         "a place of the world atlas, the best match of the query (London, \"London, CA\", Москва): its name and coordinates, and the zone, DST and LMT of its time zone at the date and time",
             {kPlaceQueryRule},                  {},                        ParseQuery},
        {F::Date,        B, kTwin, "date",         "Date",            "YYYY-MM-DD",    "birth date, year {0}, month {1}, day {2}",
             {kYearRule, kMonthRule, kDayRule},  {},                        ParseDate},
        {F::Bc,          B, kTwin, "bc",           "Era",             "",              "the year is before the common era",
             {},                                 {"AD", "BC"},              nullptr},
        {F::Time,        B, kTwin, "time",         "Time",            "HH:MM[:SS]",    "clock time, hour {0}, minutes and seconds {1}",
             {kHourRule, kMinuteRule, kSecondRule}, {},                     ParseClock},
        {F::Lat,         B, kTwin, "lat",          "Latitude",        "DDnMM|DDsMM",   "latitude, degrees {0}, minutes {1} (55n45, 33s52)",
             {kLatDegreesRule, kArcMinutesRule}, {"N", "S"},                ParseLatitude},
        {F::Lon,         B, kTwin, "lon",          "Longitude",       "DDDeMM|DDDwMM", "longitude, degrees {0}, minutes {1} (37e35, 118w15)",
             {kLonDegreesRule, kArcMinutesRule}, {"E", "W"},                ParseLongitude},
        {F::Zone,        B, kTwin, "zone",         "Zone",            "HOURS",         "time zone, hours east of Greenwich {0}, fractions allowed (5.75); with a sign as given (+1, -6), without one on the side of --lon",
             {kZoneRule},                        {},                        ParseZone},
        {F::Tz,          B, kTwin, "tz",           "Time zone",       "AREA/CITY",     "an IANA time zone (Europe/Moscow): the zone, DST and LMT of the place at the date and time",
             {kZoneNameRule},                    {},                        ParseZoneName},
        {F::Dst,         B, kTwin, "dst",          "Daylight saving", "",              "daylight saving time, the clock one hour ahead of the zone",
             {},                                 {"+0", "DST"},             nullptr},
        {F::NoDst,       B, kTwin, "no-dst",       "No daylight saving", "",           "no daylight saving time; of a clock reading that happened twice (clocks set back), the later one",
             {},                                 {},                        nullptr},
        {F::Lmt,         B, kTwin, "lmt",          "Clock",           "",              "local mean time of the longitude instead of the zone",
             {},                                 {"GMT", "LMT"},            nullptr},
        {F::Gender,      B, false, "gender",       "Gender",          "{0}",           "{items}",
             {IndexRule(kGenders.size())},       Items(kGenders),           ParseWhole},
        {F::PersonType,  B, false, "type",         "Type",            "{0}",           "personality type, 0 Not Known",
             {IndexRule(kPersonTypes.size())},   Items(kPersonTypes),       ParseWhole},
        // The engine knows more ayanamsas than the dialog's list offers.
        {F::Ayanamsa,    B, false, "ayanamsa",     "Ayanamsa",        "{0}",           "0 tropical, 1 Lahiri, 2 Raman, ...",
             {ayanamsa},                         {"Tropical (No)", "Lahiri", "Raman"}, ParseWhole},
        {F::YearType,    B, false, "year-type",    "Year type",       "{0}",           "0 365.2425 days, 1 360 days, 2 365.25 days",
             {IndexRule(kYearTypeItems.size())}, Items(kYearTypeItems),     ParseWhole},
        {F::Engine,      B, false, "engine",       "Ephemeris",       "classic|precise", "the classic series (default) or the precise engine (Swiss Ephemeris, 3000 BC to AD 3000)",
             {},                                 Items(kEngineItems),       ParseKeyword},
        {F::Node,        B, false, "node",         "Node",            "mean|true",     "Rahu and Ketu at the mean node (default) or the true node (with --engine precise)",
             {},                                 Items(kNodeItems),         ParseKeyword},
        {F::ChartNumber, B, false, "chart-number", "Chart number",    "N",             "{0}",
             {kChartNumberRule},                 {},                        ParseWhole},
        {F::Notes,       B, false, "notes",        "Notes",           "TEXT",          "at most {0} characters",
             {kNotesRule},                       {},                        ParseText},
        {F::Period,      B, false, "period",       "Period",          "DAYS",          "transit period, {0} days",
             {kPeriodRule},                      {},                        ParseReal},
        {F::TransitName, T, false, "transit-name", "Transit name",    "TEXT",          "title of the transit",
             {kFreeTextRule},                    {},                        ParseText},
        // Needs the computed birth chart: the command sets it once the chart is computed.
        {F::SolarReturn, B, false, "solar-return", "Solar return",    "YEAR",          "the transit becomes the solar return of YEAR ({0}, BC after it: 470BC): the instant, nearest the birthday, at which the Sun's sidereal longitude returns to the natal one, on the transit place's clock; also with a chart file",
             {kYearRule},                        {},                        ParseEraYear},
    };
    // clang-format on
}

std::string Fill(const std::string& text, const FieldRule& f) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            const std::string key = text.substr(i + 1, close - i - 1);
            if (key == "items") {
                for (std::size_t k = 0; k < f.items.size(); ++k) {
                    out += (k ? ", " : "") + std::to_string(k) + " " + f.items[k];
                }
            } else {
                out += f.values.at(static_cast<std::size_t>(std::stoi(key))).RangeText();
            }
            i = close;
        } else {
            out += text[i];
        }
    }
    return out;
}

constexpr std::string_view kTransitPrefix = "transit-";

}  // namespace

std::string ValueRule::RangeText() const {
    return kind == Kind::Text ? Number(hi) : Number(lo) + ".." + Number(hi);
}

std::string ValueRule::NotWhole(std::string_view text) const {
    return Labelled(label, Quoted(text) + " is not a whole number");
}

std::string ValueRule::NotNumber(std::string_view text) const {
    return Labelled(label, Quoted(text) + " is not a number");
}

std::string ValueRule::Outside(std::string_view shown) const {
    return Labelled(label, std::string(shown) + " is outside " + RangeText());
}

std::string ValueRule::TooLong(std::size_t chars) const {
    return "at most " + RangeText() + " characters (got " + std::to_string(chars) + ")";
}

std::string TextFault(std::string_view cp1251) {
    const std::size_t nul = cp1251.find('\0');
    if (nul == std::string_view::npos) return {};
    return "a NUL character at character " + std::to_string(nul + 1) + ", which no chart text holds";
}

std::string FieldRule::Metavar() const {
    return Fill(metavar, *this);
}

std::string FieldRule::Help() const {
    return Fill(help, *this);
}

const std::vector<FieldRule>& Fields() {
    static const std::vector<FieldRule> rows = MakeFields();
    return rows;
}

const FieldRule& FieldOf(FieldId id) {
    return Fields()[static_cast<std::size_t>(id)];
}

ValueRule ItemRule(FieldId id) {
    return IndexRule(FieldOf(id).items.size());
}

std::string FieldRef::Name() const {
    return side == Side::Transit && rule->transitTwin ? std::string(kTransitPrefix) + rule->name : rule->name;
}

std::optional<FieldRef> FindField(std::string_view name) {
    for (const FieldRule& f : Fields()) {
        if (name == f.name) return FieldRef{&f, f.side};
    }
    if (name.substr(0, kTransitPrefix.size()) == kTransitPrefix) {
        const std::string_view birthName = name.substr(kTransitPrefix.size());
        for (const FieldRule& f : Fields()) {
            if (f.transitTwin && birthName == f.name) return FieldRef{&f, Side::Transit};
        }
    }
    return std::nullopt;
}

std::vector<FieldRef> FieldRefs() {
    std::vector<FieldRef> refs;
    for (const Side side : {Side::Birth, Side::Transit}) {
        for (const FieldRule& f : Fields()) {
            if (f.side == side) refs.push_back({&f, side});
        }
    }
    for (const FieldRule& f : Fields()) {
        if (f.transitTwin) refs.push_back({&f, Side::Transit});
    }
    return refs;
}

void FieldValues::Set(const FieldRef& field, FieldValue value) {
    values_[static_cast<int>(field.side)][static_cast<int>(field.rule->id)] = std::move(value);
}

bool FieldValues::AnyTransit() const {
    for (const auto& v : values_[static_cast<int>(Side::Transit)]) {
        if (v) return true;
    }
    return false;
}

double ZoneHoursEast(const ZoneValue& zone, bool west) {
    const double east = (zone.signedText || !west ? zone.hours : -zone.hours) + 0.0;
    if (!kZoneRule.Holds(east)) {
        if (zone.signedText || !west) throw FieldError(kZoneRule.Outside(Number(east)));
        throw FieldError(Number(zone.hours) + " at a western longitude is " + Number(east) + ", outside " +
                         kZoneRule.RangeText());
    }
    return east;
}

std::string ZoneText(double hoursEast, bool west) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::fabs(hoursEast));
    const bool otherSide = west ? hoursEast > 0.0 : hoursEast < 0.0;
    std::string text = otherSide ? (hoursEast > 0.0 ? "+" : "-") : "";
    text += buf;
    return text;
}

std::string MissingDate(int year, int month, int day, int era) {
    if (DateExists(year, month, day, era)) return {};
    static constexpr const char* kMonths[12] = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
    if (month < 1 || month > 12) return "month " + std::to_string(month) + " is outside 1..12";
    const std::string monthName = kMonths[month - 1];
    const std::string yearText = std::to_string(year) + (era == 1 ? " BC" : "");
    const std::string date = std::to_string(day) + " " + monthName;
    if (day >= 5 && day <= 14 && month == 10 && year == 1582 && era != 1) {
        return date + " 1582 does not exist: the Gregorian calendar follows 4 October 1582 with 15 October";
    }
    const int days = DaysInMonth(year, month, era);
    if (month == 2 && day == 29) {
        const bool julian = era == 1 || year <= 1582;
        return date + " " + yearText + " does not exist: " + yearText + " is not a leap year" +
               (julian ? " of the Julian calendar, which dates up to 4 October 1582 follow" : "");
    }
    if (month == 2) return date + " does not exist: February has 28 days, 29 in a leap year";
    if (day < 1) return "day " + std::to_string(day) + " is outside 1.." + std::to_string(days);
    return date + " does not exist: " + monthName + " has " + std::to_string(days) + " days";
}

void ParseField(const FieldRef& field, std::optional<std::string_view> text, FieldValues& values) {
    const FieldRule& f = *field.rule;
    if (!f.parse) {
        if (text) throw FieldError("takes no value");
        values.Set(field, true);
        return;
    }
    if (!text) throw FieldError("missing value");
    values.Set(field, f.parse(f, *text));
}

namespace {

void ApplyMoment(const FieldValues& v, Side side, MomentData& m) {
    if (const auto* d = v.Get<DateValue>(FieldId::Date, side)) {
        m.nYear = d->year;
        m.nMonth = d->month;
        m.nDay = d->day;
    }
    if (const auto* c = v.Get<ClockValue>(FieldId::Time, side)) {
        m.nHour = c->hour;
        m.nMinute = c->minute;
        m.nSecond = c->second;
    }
    if (v.Get<bool>(FieldId::Bc, side)) m.nEra = 1;
}

std::string OptionName(FieldId id, Side side) {
    return "--" + FieldRef{&FieldOf(id), side}.Name();
}

FieldError SideError(FieldId id, Side side, const std::string& what) {
    return FieldError(what, FieldRef{&FieldOf(id), side}.Name());
}

std::string SignedHours(double east) {
    return (east > 0.0 ? "+" : "") + Number(east);
}

// One side's moment and place fields; the clock parts (zone, DST, LMT) come last, from what was typed
// or from the zone database.
void ApplyPlace(const FieldValues& v, Side side, CQZDoc& doc, const AtlasLookup* atlas,
                std::vector<std::string>* notes) {
    const bool birth = side == Side::Birth;
    PlaceData& p = birth ? doc.m_natalPlace : doc.m_transitPlace;
    MomentData& m = birth ? doc.m_natal : doc.m_transit;
    std::string& placeName = birth ? doc.m_strPlace : doc.m_strTransitPlace;
    AtlasLink& link = birth ? doc.m_extension.natalAtlas : doc.m_extension.transitAtlas;
    const auto* name = v.Get<std::string>(FieldId::Place, side);
    const auto* city = v.Get<std::string>(FieldId::City, side);
    const auto* lat = v.Get<AngleValue>(FieldId::Lat, side);
    const auto* lon = v.Get<AngleValue>(FieldId::Lon, side);
    const auto* zone = v.Get<ZoneValue>(FieldId::Zone, side);
    const auto* tz = v.Get<std::string>(FieldId::Tz, side);
    const bool dst = v.Get<bool>(FieldId::Dst, side) != nullptr;
    const bool noDst = v.Get<bool>(FieldId::NoDst, side) != nullptr;
    const bool lmt = v.Get<bool>(FieldId::Lmt, side) != nullptr;
    const bool momentGiven = v.Get<DateValue>(FieldId::Date, side) ||
                             v.Get<ClockValue>(FieldId::Time, side) || v.Get<bool>(FieldId::Bc, side);
    const auto note = [notes](const std::string& line) {
        if (notes) notes->push_back(line);
    };

    if (name && city) {
        throw SideError(FieldId::City, side,
                        "give the place by " + OptionName(FieldId::City, side) + " or by " +
                            OptionName(FieldId::Place, side) + ", not both");
    }
    if (dst && noDst) {
        throw SideError(FieldId::NoDst, side,
                        "contradicts " + OptionName(FieldId::Dst, side) + "; give one of them");
    }
    if ((city || tz) && !atlas) {
        throw SideError(city ? FieldId::City : FieldId::Tz, side, "the world atlas is not available here");
    }

    std::string cityLabel;
    if (name) {
        placeName = *name;
        const int row = FindPlace(*name);
        if (row >= 0) {
            ApplyPlaceRow(row, p);
        } else {
            p.nPlaceIndex = -1;
        }
        link = {};
    } else if (city) {
        try {
            cityLabel = atlas->FindCity(*city, p, placeName, link);
        } catch (const FieldError& e) {
            throw SideError(FieldId::City, side, e.what());
        }
    } else if (lat || lon || zone || tz) {
        p.nPlaceIndex = -1;
    }
    const bool wasWest = p.bWest == 1;
    const double zoneBefore = doc.ZoneEast(p);
    if (lat) {
        p.nLatDeg = static_cast<std::uint8_t>(lat->degrees);
        p.nLatMin = static_cast<std::uint8_t>(lat->minutes);
        p.bSouth = lat->negative ? 1 : 0;
    }
    if (lon) {
        p.nLonDeg = static_cast<std::uint8_t>(lon->degrees);
        p.nLonMin = static_cast<std::uint8_t>(lon->minutes);
        p.bWest = lon->negative ? 1 : 0;
    }
    if (lat || lon) {
        if (city) {
            // The city still names the place and its clock; the coordinates are no longer the atlas's.
            note(OptionName(lat ? FieldId::Lat : FieldId::Lon, side) +
                 (lat && lon ? " and --lon win" : " wins") + " over the coordinates of " + cityLabel);
            link.placeId = 0;
        } else {
            link = {};  // a place typed by hand
        }
    }
    if (tz) {
        if (city && link.zone != *tz) {
            note(OptionName(FieldId::Tz, side) + " " + *tz + " wins over the time zone of " + cityLabel +
                 ", " + link.zone);
        }
        link.zone = *tz;
    }

    // The zone database's clock, for a place that has a zone name and a side whose moment or place was
    // given (a transit that keeps the birth moment keeps its clock as well).
    const bool clockGiven = zone || dst || noDst || lmt;
    const bool fromDatabase = atlas && !link.zone.empty() && (city || tz || momentGiven || clockGiven);
    std::string gave;
    if (fromDatabase) {
        try {
            gave = atlas->SetClock(doc, side, noDst);
        } catch (const FieldError& e) {
            const FieldId blamed = e.Field() == "time" ? FieldId::Time : tz ? FieldId::Tz : FieldId::City;
            throw SideError(blamed, side, e.what());
        }
    }

    // Typed clock parts win over the database's.
    const bool west = p.bWest == 1;
    std::vector<std::string> won;
    if (zone) {
        double east = 0.0;
        try {
            east = ZoneHoursEast(*zone, west);
        } catch (const FieldError& e) {
            throw SideError(FieldId::Zone, side, e.what());
        }
        if (fromDatabase && (static_cast<float>(east) != doc.ZoneEast(p) || (m.nLmt == 1 && !lmt))) {
            won.push_back(OptionName(FieldId::Zone, side));
        }
        doc.SetZoneEast(p, east);
        // A zone typed over the database's local mean time says what the clock kept.
        if (fromDatabase && !lmt) m.nLmt = 0;
    } else if (!fromDatabase && west != wasWest) {
        // A zone not given moves with a longitude given on the other side of Greenwich, as an unsigned
        // one would: 3 taken over from Moscow is -3 at 118w15, as it always was.
        try {
            doc.SetZoneEast(p, ZoneHoursEast(ZoneValue{std::fabs(zoneBefore), false}, west));
        } catch (const FieldError& e) {
            throw SideError(FieldId::Zone, side, e.what());
        }
    }
    if (dst || noDst) {
        const int wanted = dst ? 1 : 0;
        if (fromDatabase && m.nDst != wanted)
            won.push_back(OptionName(dst ? FieldId::Dst : FieldId::NoDst, side));
        m.nDst = wanted;
    }
    if (lmt) {
        if (fromDatabase && m.nLmt != 1) won.push_back(OptionName(FieldId::Lmt, side));
        m.nLmt = 1;
    }
    if (!won.empty()) {
        std::string given;
        for (std::size_t i = 0; i < won.size(); ++i)
            given += (i ? (i + 1 == won.size() ? " and " : ", ") : "") + won[i];
        std::string clock = m.nLmt == 1 ? "local mean time" : "zone " + SignedHours(doc.ZoneEast(p));
        if (m.nLmt != 1 && m.nDst == 1) clock += " with daylight saving";
        note(given + (won.size() == 1 ? " wins" : " win") + " over the time zone database (" + link.zone +
             ": " + gave + "): the chart keeps " + clock + " and no zone name for this place");
        link.zone.clear();
    }
}

template <class Target>
void ApplyWhole(const FieldValues& v, FieldId id, Target& target) {
    if (const auto* n = v.Get<long long>(id)) target = static_cast<Target>(*n);
}

void ApplyText(const FieldValues& v, FieldId id, std::string& target, Side side = Side::Birth) {
    if (const auto* s = v.Get<std::string>(id, side)) target = *s;
}

// A date that does not exist is refused, naming the field that holds it.
void RequireDate(const MomentData& m, Side side) {
    const std::string missing = MissingDate(m.nYear, m.nMonth, m.nDay, m.nEra);
    if (!missing.empty()) throw FieldError(missing, FieldRef{&FieldOf(FieldId::Date), side}.Name());
}

}  // namespace

void ApplyFields(const FieldValues& v, CQZDoc& doc, const AtlasLookup* atlas,
                 std::vector<std::string>* notes) {
    ApplyText(v, FieldId::Name, doc.m_strName);
    ApplyText(v, FieldId::SecondName, doc.m_strSecondName);
    ApplyText(v, FieldId::Notes, doc.m_strNotes);
    ApplyWhole(v, FieldId::Gender, doc.m_nGender);
    ApplyWhole(v, FieldId::PersonType, doc.m_nPersonType);
    ApplyWhole(v, FieldId::Ayanamsa, doc.m_nAyanamsaType);
    ApplyWhole(v, FieldId::YearType, doc.m_nYearType);
    ApplyWhole(v, FieldId::Engine, doc.m_extension.engine);
    ApplyWhole(v, FieldId::Node, doc.m_extension.node);
    ApplyWhole(v, FieldId::ChartNumber, doc.m_nChartNumber);
    if (const auto* d = v.Get<double>(FieldId::Period)) doc.m_dPeriodDays = *d;
    ApplyMoment(v, Side::Birth, doc.m_natal);
    RequireDate(doc.m_natal, Side::Birth);
    ApplyPlace(v, Side::Birth, doc, atlas, notes);

    // The transit starts as the birth moment and place, as in a new chart.
    doc.m_transit = doc.m_natal;
    doc.m_transitPlace = doc.m_natalPlace;
    doc.m_strTransitPlace = doc.m_strPlace;
    doc.m_extension.transitAtlas = doc.m_extension.natalAtlas;
    if (!v.AnyTransit()) return;
    ApplyText(v, FieldId::TransitName, doc.m_strTransitName, Side::Transit);
    ApplyMoment(v, Side::Transit, doc.m_transit);
    RequireDate(doc.m_transit, Side::Transit);
    ApplyPlace(v, Side::Transit, doc, atlas, notes);
}

}  // namespace qz::chart
