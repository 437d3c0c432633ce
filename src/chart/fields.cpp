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

// Whole values print without a fraction or exponent, and others with the six significant digits of
// %g: 12.0 gives "12" and 5.75 gives "5.75". The bound of 1e15 keeps the cast within long long,
// and infinities and NaN fail the first test and go to %g.
std::string Number(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The label of a value in the interface's language ("month").
std::string Label(std::string_view label) {
    return Translate("Fields", std::string(label).c_str());
}

// "a, b or c", "a and b": a list of names in the interface's language.
std::string Listed(const std::vector<std::string>& names, bool either) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == 0) {
            out = names[0];
        } else if (i + 1 < names.size()) {
            // The text built so far is passed back in as %1, so three names grow from "a" to "a,
            // b" and then, through the last pattern, to "a, b or c". An empty list gives an empty
            // text.
            out = Args(QZ_TR("Fields", "%1, %2"), {out, names[i]});
        } else {
            out = Args(either ? QZ_TR("Fields", "%1 or %2") : QZ_TR("Fields", "%1 and %2"), {out, names[i]});
        }
    }
    return out;
}

// Reads the complete text as a decimal whole number and holds it against the rule. The two kinds
// of refusal are kept apart: text that is no number, and a number outside the range.
long long ReadWhole(const ValueRule& rule, std::string_view text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // A number too large for long long is still consumed to its last digit, so it passes this test
    // and is reported below as outside the range, not as "not a whole number". A leading plus is
    // refused, since from_chars does not take one.
    if (text.empty() || p != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        throw FieldError(rule.NotWhole(text));
    }
    // On overflow from_chars leaves v unchanged, so the typed text is shown here. The next line
    // can show the parsed value, in which leading zeros are gone: "0099" appears as 99.
    if (ec == std::errc::result_out_of_range) throw FieldError(rule.Outside(text));
    if (!rule.Holds(static_cast<double>(v))) throw FieldError(rule.Outside(std::to_string(v)));
    return v;
}

double ReadReal(const ValueRule& rule, std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    // The fixed format leaves an exponent unread: in "1e3" reading stops at the "e", p is not at
    // the end, and the text is refused.
    const auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    if (text.empty() || p != end || ec != std::errc()) throw FieldError(rule.NotNumber(text));
    if (!rule.Holds(v)) throw FieldError(rule.Outside(text));
    return v + 0.0;  // no negative zero
}

// A zone: an optional sign, then a number of hours as ReadReal takes it.
FieldValue ParseZone(const FieldRule& f, std::string_view text) {
    const ValueRule& rule = f.values[0];
    // Whether a sign was typed is kept beside the number, because ZoneHoursEast treats the two
    // cases differently: "+1" becomes 1 with a sign and "1" becomes 1 without, which a western
    // longitude turns into -1.
    const bool sign = !text.empty() && (text.front() == '+' || text.front() == '-');
    const std::string_view digits = sign ? text.substr(1) : text;
    double v = 0;
    const char* end = digits.data() + digits.size();
    const auto [p, ec] = std::from_chars(digits.data(), end, v, std::chars_format::fixed);
    // from_chars takes a minus of its own: "--5" is no zone.
    if (digits.empty() || digits.front() == '-' || p != end || ec != std::errc()) {
        throw FieldError(rule.NotNumber(text));
    }
    // text cannot be empty here: digits is a part of it, and an empty digits was refused above.
    // The range is tested after the sign is applied.
    if (text.front() == '-') v = -v;
    if (!rule.Holds(v)) throw FieldError(rule.Outside(text));
    return ZoneValue{v + 0.0, sign};  // no negative zero
}

// The length of the run of ASCII digits (the regular expressions' \\d) from text[pos] on.
std::size_t DigitRun(std::string_view text, std::size_t pos) {
    // A position at or past the end gives 0, so callers may ask about the place after a separator
    // without checking that it exists.
    std::size_t n = 0;
    while (pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9') ++n;
    return n;
}

// Even a plain run of digits goes through ReadWhole, so a part too long for the integer type is
// refused as outside the rule before the cast to int.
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
        // An empty run catches a leading, doubled or trailing separator: after the last colon of
        // "13:45:" there are no digits left. The second test refuses one group too many before it
        // is added.
        if (n == 0 || groups.size() == max) return {};
        groups.push_back(text.substr(pos, n));
        pos += n;
        if (pos == text.size()) break;
        if (text[pos] != separator) return {};
        ++pos;
    }
    // A result that is too short is turned into an empty one, so callers need just one test.
    // "13:45" passes as a clock with a minimum of 2, while "1990-07" fails as a date with a
    // minimum of 3.
    if (groups.size() < min) return {};
    return groups;
}

FieldValue ParseText(const FieldRule& f, std::string_view utf8) {
    // The length is measured after conversion to the single-byte code page, so it counts
    // characters: "Москва" is 6 here, though it takes 12 bytes in UTF-8.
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
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so this counts code
        // points, not bytes: "Москва" counts as 6.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
        if (c != ' ' && c != '\t') blank = false;
    }
    // An empty query is refused here too, since the loop never ran and blank kept its initial
    // value.
    if (blank) throw FieldError(Args(QZ_TR("Fields", "expected a place name (got '%1')"), {utf8}));
    if (static_cast<double>(chars) > f.values[0].hi) throw FieldError(f.values[0].TooLong(chars));
    return std::string(utf8);
}

FieldValue ParseZoneName(const FieldRule&, std::string_view text) {
    // This tests the form of the name alone. "Foo/Bar" passes, so whether such a zone exists has
    // to come out later, when ApplyPlace asks the atlas for the clock.
    if (!IsZoneName(text)) {
        throw FieldError(
            Args(QZ_TR("Fields", "expected a time zone name such as Europe/Moscow (got '%1')"), {text}));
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
    // The widths of the groups are free, so "1990-7-5" is taken as well. A leading minus is
    // refused because the first run of digits is then empty; a year before the common era is given
    // through the separate era flag.
    const std::vector<std::string_view> g = DigitGroups(text, '-', 3, 3);
    if (g.empty()) throw FieldError(Args(QZ_TR("Fields", "expected YYYY-MM-DD (got '%1')"), {text}));
    // The parts of a braced list are evaluated from left to right, so a wrong year is reported
    // before a wrong month. Whether the month has that day is not tested here, because the era
    // arrives in another field; RequireDate does it once both are applied.
    return DateValue{Part(g[0], f.values[0]), Part(g[1], f.values[1]), Part(g[2], f.values[2])};
}

FieldValue ParseClock(const FieldRule& f, std::string_view text) {
    // Seconds may be left out: "13:45" gives two groups and the time 13:45:00.
    const std::vector<std::string_view> g = DigitGroups(text, ':', 2, 3);
    if (g.empty()) throw FieldError(Args(QZ_TR("Fields", "expected HH:MM or HH:MM:SS (got '%1')"), {text}));
    return ClockValue{Part(g[0], f.values[0]), Part(g[1], f.values[1]),
                      g.size() == 3 ? Part(g[2], f.values[2]) : 0};
}

// Degrees of one to three digits, the hemisphere's letter (the lower-case initial of the dialogs' list
// item, either case), two digits of minutes: 55n45, 118w15.
FieldValue ParseAngle(const FieldRule& f, std::string_view text, const char* example) {
    // The letters come from the untranslated list items, N and S or E and W, so what can be typed
    // does not change with the interface's language.
    const char plus = static_cast<char>(std::tolower(static_cast<unsigned char>(f.items[0][0])));
    const char minus = static_cast<char>(std::tolower(static_cast<unsigned char>(f.items[1][0])));
    const std::size_t degrees = DigitRun(text, 0);
    // When the text ends after its digits, the NUL taken here matches none of the letters, and the
    // text is refused without reading past its end.
    const char h = degrees < text.size() ? text[degrees] : '\0';
    // In ASCII a capital lies 32 below its small letter, so 'n' (110) also admits 'N' (78).
    const bool letter = h == plus || h == minus || h == plus - 32 || h == minus - 32;
    // The size must be the degrees plus three, for the letter and two digits. "55n45" has 2 + 3 =
    // 5 characters and passes; "55n5" and "55n456" fail on their length.
    if (degrees < 1 || degrees > 3 || !letter || text.size() != degrees + 3 ||
        DigitRun(text, degrees + 1) != 2) {
        throw FieldError(
            Args(QZ_TR("Fields", "expected degrees, %1 or %2, two digits of minutes, as %3 (got '%4')"),
                 {std::string(1, plus), std::string(1, minus), example, text}));
    }
    // The hemisphere is stored apart from the degrees because a sign would be lost on zero: 0s30
    // has 0 degrees and still lies in the south.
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
    // pos is at most the text's size, so the subtraction cannot wrap, and exactly two characters
    // left make both index reads valid. For "470 BC" the digits end at 3, the space moves pos to
    // 4, and the two letters bring it to the end at 6.
    const bool bc = text.size() - pos == 2 && (text[pos] == 'B' || text[pos] == 'b') &&
                    (text[pos + 1] == 'C' || text[pos + 1] == 'c');
    if (bc) pos += 2;
    if (digits == 0 || pos != text.size())
        throw FieldError(Args(QZ_TR("Fields", "expected a year, or a year and BC (got '%1')"), {text}));
    // The range is applied to the year as typed, before it is turned into an astronomical number.
    const long long year = Part(text.substr(0, digits), f.values[0]);
    return bc ? 1 - year : year;
}

// The lower-case first word of a list item: the keyword that names it on a command line.
std::string Keyword(const std::string& item) {
    // Without a space find returns npos and substr takes the whole item, so "Mean" gives "mean"
    // and "Classic series" gives "classic".
    std::string word = item.substr(0, item.find(' '));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// An item of the field's list named by its keyword ("classic", "precise"): its index.
FieldValue ParseKeyword(const FieldRule& f, std::string_view text) {
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < f.items.size(); ++k) {
        const std::string word = Keyword(f.items[k]);
        // The comparison is exact, so "Precise" with a capital is refused. The index returned is
        // the number ApplyFields stores, which ties the order of the list to the values of the
        // chart: in the engine's list "precise" is 1.
        if (text == word) return static_cast<long long>(k);
        expected.push_back(word);
    }
    throw FieldError(Args(QZ_TR("Fields", "expected %1 (got '%2')"), {Listed(expected, true), text}));
}

template <std::size_t N>
std::vector<std::string> Items(const std::array<const char*, N>& names) {
    return {names.begin(), names.end()};
}

// A whole number that picks an item of a list.
ValueRule IndexRule(std::size_t items) {
    // The highest index is one less than the count: a list of three items takes 0..2. The label is
    // empty, so messages from this rule name no part.
    return {ValueRule::Kind::Whole, "", 0, static_cast<double>(items) - 1};
}

// The position of an item is the number stored as the chart's year type, so reordering this list
// would change the meaning of saved values.
const std::array<const char*, 3> kYearTypeItems = {QZ_TR_NOOP("Fields", "Year = 365.2425"),
                                                   QZ_TR_NOOP("Fields", "Year = 360 days"),
                                                   QZ_TR_NOOP("Fields", "Year = 365.25")};
// The first word of each, in lower case, is the keyword of qzchart's option; it stays English.
const std::array<const char*, 2> kEngineItems = {QZ_TR_NOOP("Fields", "Classic series"),
                                                 QZ_TR_NOOP("Fields", "Precise")};
// The same holds for these two: ApplyFields stores the index as the node, 0 for the mean and 1 for
// the true one, as the extension block expects. Their lower-case first words are typed as
// keywords.
const std::array<const char*, 2> kNodeItems = {QZ_TR_NOOP("Fields", "Mean"), QZ_TR_NOOP("Fields", "True")};

// The rows must stand in the order of FieldId, because FieldOf uses the id as an index into them.
// A new field needs its row at the position its id has, or lookups by id would return a
// neighbour's rule.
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
        {F::Name,        B, false, "name",         QZ_TR_NOOP("Fields", "Name"),            "TEXT",          QZ_TR_NOOP("Fields", "name, at most {0} characters"),
             {kNameRule},                        {},                        ParseText},
        {F::SecondName,  B, false, "second-name",  QZ_TR_NOOP("Fields", "Second name"),     "TEXT",          QZ_TR_NOOP("Fields", "second name, at most {0} characters"),
             {kNameRule},                        {},                        ParseText},
        {F::Place,       B, kTwin, "place",        QZ_TR_NOOP("Fields", "Place"),           "TEXT",          QZ_TR_NOOP("Fields", "place name; a name of the place table (e.g. Москва) also sets its coordinates, zone and index; coordinate and zone options below win"),
             {kFreeTextRule},                    {},                        ParseText},
        {F::City,        B, kTwin, "city",         QZ_TR_NOOP("Fields", "City"),            "QUERY",         QZ_TR_NOOP("Fields", "a place of the world atlas, the best match of the query (London, \"London, CA\", Москва): its name and coordinates, and the zone, DST and LMT of its time zone at the date and time"),
             {kPlaceQueryRule},                  {},                        ParseQuery},
        {F::Date,        B, kTwin, "date",         QZ_TR_NOOP("Fields", "Date"),            "YYYY-MM-DD",    QZ_TR_NOOP("Fields", "birth date, year {0}, month {1}, day {2}"),
             {kYearRule, kMonthRule, kDayRule},  {},                        ParseDate},
        {F::Bc,          B, kTwin, "bc",           QZ_TR_NOOP("Fields", "Era"),             "",              QZ_TR_NOOP("Fields", "the year is before the common era"),
             {},                                 {QZ_TR_NOOP("Fields", "AD"), QZ_TR_NOOP("Fields", "BC")},              nullptr},
        {F::Time,        B, kTwin, "time",         QZ_TR_NOOP("Fields", "Time"),            "HH:MM[:SS]",    QZ_TR_NOOP("Fields", "clock time, hour {0}, minutes and seconds {1}"),
             {kHourRule, kMinuteRule, kSecondRule}, {},                     ParseClock},
        {F::Lat,         B, kTwin, "lat",          QZ_TR_NOOP("Fields", "Latitude"),        "DDnMM|DDsMM",   QZ_TR_NOOP("Fields", "latitude, degrees {0}, minutes {1} (55n45, 33s52)"),
             {kLatDegreesRule, kArcMinutesRule}, {QZ_TR_NOOP("Fields", "N"), QZ_TR_NOOP("Fields", "S")},                ParseLatitude},
        {F::Lon,         B, kTwin, "lon",          QZ_TR_NOOP("Fields", "Longitude"),       "DDDeMM|DDDwMM", QZ_TR_NOOP("Fields", "longitude, degrees {0}, minutes {1} (37e35, 118w15)"),
             {kLonDegreesRule, kArcMinutesRule}, {QZ_TR_NOOP("Fields", "E"), QZ_TR_NOOP("Fields", "W")},                ParseLongitude},
        {F::Zone,        B, kTwin, "zone",         QZ_TR_NOOP("Fields", "Zone"),            "HOURS",         QZ_TR_NOOP("Fields", "time zone, hours east of Greenwich {0}, fractions allowed (5.75); with a sign as given (+1, -6), without one on the side of --lon"),
             {kZoneRule},                        {},                        ParseZone},
        {F::Tz,          B, kTwin, "tz",           QZ_TR_NOOP("Fields", "Time zone"),       "AREA/CITY",     QZ_TR_NOOP("Fields", "an IANA time zone (Europe/Moscow): the zone, DST and LMT of the place at the date and time"),
             {kZoneNameRule},                    {},                        ParseZoneName},
        {F::Dst,         B, kTwin, "dst",          QZ_TR_NOOP("Fields", "Daylight saving"), "",              QZ_TR_NOOP("Fields", "daylight saving time, the clock one hour ahead of the zone"),
             {},                                 {QZ_TR_NOOP("Fields", "+0"), QZ_TR_NOOP("Fields", "DST")},             nullptr},
        {F::NoDst,       B, kTwin, "no-dst",       QZ_TR_NOOP("Fields", "No daylight saving"), "",           QZ_TR_NOOP("Fields", "no daylight saving time; of a clock reading that happened twice (clocks set back), the later one"),
             {},                                 {},                        nullptr},
        {F::Lmt,         B, kTwin, "lmt",          QZ_TR_NOOP("Fields", "Clock"),           "",              QZ_TR_NOOP("Fields", "local mean time of the longitude instead of the zone"),
             {},                                 {QZ_TR_NOOP("Fields", "GMT"), QZ_TR_NOOP("Fields", "LMT")},            nullptr},
        {F::Gender,      B, false, "gender",       QZ_TR_NOOP("Fields", "Gender"),          "{0}",           QZ_TR_NOOP("Fields", "{items}"),
             {IndexRule(kGenders.size())},       Items(kGenders),           ParseWhole},
        {F::PersonType,  B, false, "type",         QZ_TR_NOOP("Fields", "Type"),            "{0}",           QZ_TR_NOOP("Fields", "personality type, 0 Not Known"),
             {IndexRule(kPersonTypes.size())},   Items(kPersonTypes),       ParseWhole},
        // The engine knows more ayanamsas than the dialog's list offers.
        {F::Ayanamsa,    B, false, "ayanamsa",     QZ_TR_NOOP("Fields", "Ayanamsa"),        "{0}",           QZ_TR_NOOP("Fields", "0 tropical, 1 Lahiri, 2 Raman, ..."),
             {ayanamsa},                         {QZ_TR_NOOP("Fields", "Tropical (No)"), QZ_TR_NOOP("Fields", "Lahiri"), QZ_TR_NOOP("Fields", "Raman")}, ParseWhole},
        {F::YearType,    B, false, "year-type",    QZ_TR_NOOP("Fields", "Year type"),       "{0}",           QZ_TR_NOOP("Fields", "0 365.2425 days, 1 360 days, 2 365.25 days"),
             {IndexRule(kYearTypeItems.size())}, Items(kYearTypeItems),     ParseWhole},
        {F::Engine,      B, false, "engine",       QZ_TR_NOOP("Fields", "Ephemeris"),       "classic|precise", QZ_TR_NOOP("Fields", "the classic series (default) or the precise engine (Swiss Ephemeris, 3000 BC to AD 3000)"),
             {},                                 Items(kEngineItems),       ParseKeyword},
        {F::Node,        B, false, "node",         QZ_TR_NOOP("Fields", "Node"),            "mean|true",     QZ_TR_NOOP("Fields", "Rahu and Ketu at the mean node (default) or the true node (with --engine precise)"),
             {},                                 Items(kNodeItems),         ParseKeyword},
        {F::ChartNumber, B, false, "chart-number", QZ_TR_NOOP("Fields", "Chart number"),    "N",             QZ_TR_NOOP("Fields", "{0}"),
             {kChartNumberRule},                 {},                        ParseWhole},
        {F::Notes,       B, false, "notes",        QZ_TR_NOOP("Fields", "Notes"),           "TEXT",          QZ_TR_NOOP("Fields", "at most {0} characters"),
             {kNotesRule},                       {},                        ParseText},
        {F::Period,      B, false, "period",       QZ_TR_NOOP("Fields", "Period"),          "DAYS",          QZ_TR_NOOP("Fields", "transit period, {0} days"),
             {kPeriodRule},                      {},                        ParseReal},
        {F::TransitName, T, false, "transit-name", QZ_TR_NOOP("Fields", "Transit name"),    "TEXT",          QZ_TR_NOOP("Fields", "title of the transit"),
             {kFreeTextRule},                    {},                        ParseText},
        // Needs the computed birth chart: the command sets it once the chart is computed.
        {F::SolarReturn, B, false, "solar-return", QZ_TR_NOOP("Fields", "Solar return"),    "YEAR",          QZ_TR_NOOP("Fields", "the transit becomes the solar return of YEAR ({0}, BC after it: 470BC): the instant, nearest the birthday, at which the Sun's sidereal longitude returns to the natal one, on the transit place's clock; also with a chart file"),
             {kYearRule},                        {},                        ParseEraYear},
    };
    // clang-format on
}

// Replaces {items} with the numbered, translated list of the field and {0}, {1} and so on with the
// range of that value rule. Each opening brace needs its closing one, with "items" or a number
// between them; this holds for translated help texts too.
std::string Fill(const std::string& text, const FieldRule& f) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            const std::string key = text.substr(i + 1, close - i - 1);
            if (key == "items") {
                for (std::size_t k = 0; k < f.items.size(); ++k) {
                    out +=
                        (k ? ", " : "") + std::to_string(k) + " " + Translate("Fields", f.items[k].c_str());
                }
            } else {
                // at() throws when the number has no rule in the row, so a template that asks for
                // {2} needs a field with three values.
                out += f.values.at(static_cast<std::size_t>(std::stoi(key))).RangeText();
            }
            // The loop's own increment then steps past the closing brace.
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
    // For a text the upper bound is a length limit, so it is shown alone; numbers show both ends,
    // as in "0..2" for a list of three items.
    return kind == Kind::Text ? Number(hi) : Number(lo) + ".." + Number(hi);
}

// Rules for a part of a value carry a label, which is translated and put first; rules without one,
// such as those of IndexRule, produce a sentence that starts with the value itself.
std::string ValueRule::NotWhole(std::string_view text) const {
    if (label.empty()) return Args(QZ_TR("Fields", "'%1' is not a whole number"), {text});
    return Args(QZ_TR("Fields", "%1 '%2' is not a whole number"), {Label(label), text});
}

std::string ValueRule::NotNumber(std::string_view text) const {
    if (label.empty()) return Args(QZ_TR("Fields", "'%1' is not a number"), {text});
    return Args(QZ_TR("Fields", "%1 '%2' is not a number"), {Label(label), text});
}

std::string ValueRule::Outside(std::string_view shown) const {
    if (label.empty()) return Args(QZ_TR("Fields", "%1 is outside %2"), {shown, RangeText()});
    return Args(QZ_TR("Fields", "%1 %2 is outside %3"), {Label(label), shown, RangeText()});
}

std::string ValueRule::TooLong(std::size_t chars) const {
    // The limit is passed as the count, so it fills %n and picks the plural form, while the length
    // found goes into %1.
    const int most = static_cast<int>(hi);
    return Args(QZ_TR_N("Fields", "at most %n character(s) (got %1)", nullptr, most),
                {std::to_string(chars)});
}

std::string TextFault(std::string_view cp1251) {
    const std::size_t nul = cp1251.find('\0');
    // The position reported counts from 1: a NUL after two letters is at character 3. In this
    // single-byte code page a byte offset is also a character offset.
    if (nul == std::string_view::npos) return {};
    return "a NUL character at character " + std::to_string(nul + 1) + ", which no chart text holds";
}

std::string FieldRule::Metavar() const {
    return Fill(metavar, *this);
}

std::string FieldRule::Title() const {
    return Translate("Fields", title.c_str());
}

std::string FieldRule::Help() const {
    // The template is translated before its placeholders are filled. Done the other way round, the
    // text looked up would already hold the ranges and would no longer match the marked source
    // string.
    return Fill(Translate("Fields", help.c_str()), *this);
}

const std::vector<FieldRule>& Fields() {
    // The table is built on the first call and does not change afterwards. FieldRef keeps pointers
    // to its rows, so they must stay where they are for the rest of the run.
    static const std::vector<FieldRule> rows = MakeFields();
    return rows;
}

const FieldRule& FieldOf(FieldId id) {
    // There is no search and no bounds check; this relies on the rows standing in the order of
    // FieldId.
    return Fields()[static_cast<std::size_t>(id)];
}

ValueRule ItemRule(FieldId id) {
    // The range comes from the dialog's list and can be narrower than the field's own rule: the
    // ayanamsa's list has three items and gives 0..2, whereas its reader goes by kAyanamsaTypes.
    return IndexRule(FieldOf(id).items.size());
}

std::string FieldRef::Name() const {
    // The prefix is added for twins alone. The title of the transit belongs to the transit side
    // but has no twin, so its name stays "transit-name" and is not prefixed a second time.
    return side == Side::Transit && rule->transitTwin ? std::string(kTransitPrefix) + rule->name : rule->name;
}

std::optional<FieldRef> FindField(std::string_view name) {
    for (const FieldRule& f : Fields()) {
        // Full names are tried first, so "transit-name" finds its own row. Stripping the prefix
        // first would leave "name", which has no transit twin, and the field would not be found.
        if (name == f.name) return FieldRef{&f, f.side};
    }
    if (name.substr(0, kTransitPrefix.size()) == kTransitPrefix) {
        const std::string_view birthName = name.substr(kTransitPrefix.size());
        for (const FieldRule& f : Fields()) {
            // "transit-date" becomes the date row on the transit side, while "transit-gender"
            // finds nothing because gender has no twin.
            if (f.transitTwin && birthName == f.name) return FieldRef{&f, Side::Transit};
        }
    }
    return std::nullopt;
}

std::vector<FieldRef> FieldRefs() {
    std::vector<FieldRef> refs;
    // The birth fields come first, then the field that belongs to the transit alone, and last the
    // transit twins. Twins point to the same row as the birth field and differ just in their side.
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
    // A second value for the same field and side replaces the first.
    values_[static_cast<int>(field.side)][static_cast<int>(field.rule->id)] = std::move(value);
}

bool FieldValues::AnyTransit() const {
    for (const auto& v : values_[static_cast<int>(Side::Transit)]) {
        if (v) return true;
    }
    return false;
}

double ZoneHoursEast(const ZoneValue& zone, bool west) {
    // An unsigned zone takes the side of the longitude and a signed one is used as given: in the
    // west, 6 becomes -6 while +1 stays 1. Adding 0.0 turns the negative zero that comes from
    // negating 0 into a plain one.
    const double east = (zone.signedText || !west ? zone.hours : -zone.hours) + 0.0;
    // ParseZone tested the number as typed, so it is tested again once its side is settled. When
    // the sign was changed here, the message names both numbers, since the user never typed the
    // second.
    if (!kZoneRule.Holds(east)) {
        if (zone.signedText || !west) throw FieldError(kZoneRule.Outside(Number(east)));
        throw FieldError(Args(QZ_TR("Fields", "%1 at a western longitude is %2, outside %3"),
                              {Number(zone.hours), Number(east), kZoneRule.RangeText()}));
    }
    return east;
}

std::string ZoneText(double hoursEast, bool west) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::fabs(hoursEast));
    // A sign is shown only when the zone lies on the other side of Greenwich from the longitude.
    // In the west, -6 gives "6" and 1 gives "+1", which ParseZone and ZoneHoursEast turn back into
    // -6 and 1. Zero has no sign on either side.
    const bool otherSide = west ? hoursEast > 0.0 : hoursEast < 0.0;
    std::string text = otherSide ? (hoursEast > 0.0 ? "+" : "-") : "";
    text += buf;
    return text;
}

std::string MissingDate(int year, int month, int day, int era) {
    // An empty result means that the date exists; the rest of the function just finds the reason
    // why it does not.
    if (DateExists(year, month, day, era)) return {};
    // A month's name as it stands alone, and (context "Places", as the clock texts write dates) as a
    // date names it: in Russian the nominative "апрель" and the genitive "31 апреля".
    static constexpr const char* kMonths[12] = {
        QZ_TR_NOOP("Fields", "January"), QZ_TR_NOOP("Fields", "February"), QZ_TR_NOOP("Fields", "March"),
        QZ_TR_NOOP("Fields", "April"),   QZ_TR_NOOP("Fields", "May"),      QZ_TR_NOOP("Fields", "June"),
        QZ_TR_NOOP("Fields", "July"),    QZ_TR_NOOP("Fields", "August"),   QZ_TR_NOOP("Fields", "September"),
        QZ_TR_NOOP("Fields", "October"), QZ_TR_NOOP("Fields", "November"), QZ_TR_NOOP("Fields", "December")};
    // This must come before the names are looked up, since month - 1 is used as an index into
    // twelve entries.
    if (month < 1 || month > 12) return kMonthRule.Outside(std::to_string(month));
    const std::string monthName = Translate("Fields", kMonths[month - 1]);
    const std::string yearText =
        era == 1 ? Args(QZ_TR("Fields", "%1 BC"), {std::to_string(year)}) : std::to_string(year);
    const std::string date =
        Args(QZ_TR("Fields", "%1 %2"), {std::to_string(day), Translate("Places", kMonths[month - 1])});
    // The ten days dropped in the change of calendar are handled before the length of the month is
    // considered: 10 October 1582 lies within October's 31 days, so the message about the number
    // of days would be wrong for it.
    if (day >= 5 && day <= 14 && month == 10 && year == 1582 && era != 1) {
        return Args(
            QZ_TR("Fields",
                  "%1 1582 does not exist: the Gregorian calendar follows 4 October 1582 with 15 October"),
            {date});
    }
    const int days = DaysInMonth(year, month, era);
    if (month == 2 && day == 29) {
        // The whole of 1582 counts as Julian here because its February came before the change in
        // October. For 29 February 1900 the shorter, Gregorian message is chosen.
        const bool julian = era == 1 || year <= 1582;
        return Args(julian
                        ? QZ_TR("Fields",
                                "%1 %2 does not exist: %2 is not a leap year of the Julian calendar, which "
                                "dates up to 4 October 1582 follow")
                        : QZ_TR("Fields", "%1 %2 does not exist: %2 is not a leap year"),
                    {date, yearText});
    }
    if (month == 2)
        return Args(QZ_TR("Fields", "%1 does not exist: February has 28 days, 29 in a leap year"), {date});
    // A day below 1 gets the range instead of the sentence about the month's length, which would
    // not explain why day 0 is refused.
    if (day < 1) {
        return Args(QZ_TR("Fields", "day %1 is outside 1..%2"), {std::to_string(day), std::to_string(days)});
    }
    // What remains is a day past the end of the month, such as 31 April, with the number of days
    // choosing the plural form.
    return Args(QZ_TR_N("Fields", "%1 does not exist: %2 has %n days", nullptr, days), {date, monthName});
}

void ParseField(const FieldRef& field, std::optional<std::string_view> text, FieldValues& values) {
    const FieldRule& f = *field.rule;
    // A row without a reader is a flag: it refuses a value and stores true. False is not stored
    // here, so ApplyMoment and ApplyPlace can take the mere presence of a flag as its being set.
    if (!f.parse) {
        if (text) throw FieldError(QZ_TR("Fields", "takes no value"));
        values.Set(field, true);
        return;
    }
    if (!text) throw FieldError(QZ_TR("Fields", "missing value"));
    values.Set(field, f.parse(f, *text));
}

namespace {

// Parts that were not given leave m as it was. A transit with just a new date therefore keeps the
// clock time copied from the birth moment.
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
    // The flag can set the era but not clear it, so without it the era already in m remains; a
    // transit copied from a birth before the common era starts with that era.
    if (v.Get<bool>(FieldId::Bc, side)) m.nEra = 1;
}

std::string OptionName(FieldId id, Side side) {
    return "--" + FieldRef{&FieldOf(id), side}.Name();
}

// Attaches the field's name for the given side to the message, so a fault in a transit place is
// reported against the "transit-" option and not against its birth twin.
FieldError SideError(FieldId id, Side side, const std::string& what) {
    return FieldError(what, FieldRef{&FieldOf(id), side}.Name());
}

std::string SignedHours(double east) {
    // Built piecewise: GCC 12 warns falsely on operator+ of a literal and a string here.
    std::string text = Number(east);
    // Number already writes the minus of a negative value, so just the plus is added: 3 becomes
    // "+3", and 0 stays "0".
    if (east > 0.0) text.insert(text.begin(), '+');
    return text;
}

// One side's moment and place fields; the clock parts (zone, DST, LMT) come last, from what was typed
// or from the zone database.
void ApplyPlace(const FieldValues& v, Side side, CQZDoc& doc, const AtlasLookup* atlas,
                std::vector<std::string>* notes) {
    // These references choose the birth or the transit half of the chart once; the code below
    // works through them and is the same for both sides.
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

    // The contradictions are refused before the place, its name or its link is touched, so these
    // errors leave the place data of this side as it was.
    if (name && city) {
        throw SideError(FieldId::City, side,
                        Args(QZ_TR("Fields", "give the place by %1 or by %2, not both"),
                             {OptionName(FieldId::City, side), OptionName(FieldId::Place, side)}));
    }
    if (dst && noDst) {
        throw SideError(
            FieldId::NoDst, side,
            Args(QZ_TR("Fields", "contradicts %1; give one of them"), {OptionName(FieldId::Dst, side)}));
    }
    // The atlas may be null as long as neither a city nor a time zone is asked for.
    if ((city || tz) && !atlas) {
        throw SideError(city ? FieldId::City : FieldId::Tz, side,
                        QZ_TR("Fields", "the world atlas is not available here"));
    }

    std::string cityLabel;
    if (name) {
        placeName = *name;
        // A name found in the table brings that row's data with it. Any other name just replaces
        // the text and clears the index, and the coordinates and zone already in p stay. In both
        // cases the old atlas link no longer describes the place and is dropped.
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
            // The error is thrown again under the option of this side, since the atlas is not told
            // which side it is working for.
            throw SideError(FieldId::City, side, e.what());
        }
    } else if (lat || lon || zone || tz) {
        // Typed coordinates or a typed zone make the place differ from its row in the table, so it
        // must stop pointing there.
        p.nPlaceIndex = -1;
    }
    // Both values are taken after a table row or a city has been applied and before a typed
    // longitude is. The zone is later moved across Greenwich by comparing with them, so taking
    // them earlier or later would compare the wrong sides.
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
            if (lat && lon) {
                note(Args(QZ_TR("Fields", "%1 and %2 win over the coordinates of %3"),
                          {OptionName(FieldId::Lat, side), OptionName(FieldId::Lon, side), cityLabel}));
            } else {
                note(Args(QZ_TR("Fields", "%1 wins over the coordinates of %2"),
                          {OptionName(lat ? FieldId::Lat : FieldId::Lon, side), cityLabel}));
            }
            // Just the id is cleared. The zone name stays, so the database can still set the clock
            // by the city's zone although the coordinates were typed.
            link.placeId = 0;
        } else {
            link = {};  // a place typed by hand
        }
    }
    if (tz) {
        // The note is written only when the typed zone really differs from the city's, and before
        // the next assignment overwrites the city's name for it.
        if (city && link.zone != *tz) {
            note(Args(QZ_TR("Fields", "%1 %2 wins over the time zone of %3, %4"),
                      {OptionName(FieldId::Tz, side), *tz, cityLabel, link.zone}));
        }
        // This has to follow the block for typed coordinates, which may clear the whole link; set
        // earlier, the typed zone would be lost with it.
        link.zone = *tz;
    }

    // The zone database's clock, for a place that has a zone name and a side whose moment or place was
    // given (a transit that keeps the birth moment keeps its clock as well).
    const bool clockGiven = zone || dst || noDst || lmt;
    // Typed coordinates without a city or a time zone have just cleared the link, so its zone is
    // empty and this is false: such a place goes by the zone it has or is given.
    const bool fromDatabase = atlas && !link.zone.empty() && (city || tz || momentGiven || clockGiven);
    std::string gave;
    if (fromDatabase) {
        try {
            // The returned text describes the clock the database gave and is used just for the
            // note below. The call needs the moment already applied, which ApplyFields sees to.
            gave = atlas->SetClock(doc, side, noDst);
        } catch (const FieldError& e) {
            // A fault that names the time is blamed on the time. Otherwise a typed time zone comes
            // before the city, because it has replaced the city's zone by now.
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
        // The typed number is narrowed to float before it is compared, since a fraction such as
        // 5.3 has different values in the two precisions. Where the database gave local mean time,
        // a typed zone overrules it even if the hours are equal, unless local mean time was asked
        // for as well.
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
            // The old zone loses its sign and is passed as unsigned, so the new side alone
            // decides: 3 becomes -3 in the west, and -6 becomes 6 after a move to the east.
            doc.SetZoneEast(p, ZoneHoursEast(ZoneValue{std::fabs(zoneBefore), false}, west));
        } catch (const FieldError& e) {
            throw SideError(FieldId::Zone, side, e.what());
        }
    }
    if (dst || noDst) {
        const int wanted = dst ? 1 : 0;
        // A typed value equal to the database's does not count as winning, so the zone name is
        // kept and the clock can still be worked out again from it.
        if (fromDatabase && m.nDst != wanted)
            won.push_back(OptionName(dst ? FieldId::Dst : FieldId::NoDst, side));
        m.nDst = wanted;
    }
    if (lmt) {
        if (fromDatabase && m.nLmt != 1) won.push_back(OptionName(FieldId::Lmt, side));
        m.nLmt = 1;
    }
    if (!won.empty()) {
        // The hours are read after all typed parts have been applied, so the note describes the
        // clock the chart ends up with, while gave still holds what the database said.
        const std::string hours = SignedHours(doc.ZoneEast(p));
        const std::string clock = m.nLmt == 1 ? QZ_TR("Fields", "local mean time")
                                  : m.nDst == 1
                                      ? Args(QZ_TR("Fields", "zone %1 with daylight saving"), {hours})
                                      : Args(QZ_TR("Fields", "zone %1"), {hours});
        // One option wins, or several win: the verb agrees with the list, not with a count.
        const std::string pattern =
            won.size() == 1 ? QZ_TR("Fields",
                                    "%1 wins over the time zone database (%2: %3): the chart keeps %4 and no "
                                    "zone name for this place")
                            : QZ_TR("Fields",
                                    "%1 win over the time zone database (%2: %3): the chart keeps %4 and no "
                                    "zone name for this place");
        note(Args(pattern, {Listed(won, false), link.zone, gave, clock}));
        // The name goes because the chart's clock no longer follows that zone's rules; kept, it
        // would bring the database's clock back at the next change of date. The note above needs
        // the name, so it is cleared last.
        link.zone.clear();
    }
}

template <class Target>
void ApplyWhole(const FieldValues& v, FieldId id, Target& target) {
    // A field that was not given yields a null pointer and leaves the target as it is. The cast
    // relies on the range having been checked when the text was parsed.
    if (const auto* n = v.Get<long long>(id)) target = static_cast<Target>(*n);
}

void ApplyText(const FieldValues& v, FieldId id, std::string& target, Side side = Side::Birth) {
    if (const auto* s = v.Get<std::string>(id, side)) target = *s;
}

// A date that does not exist is refused, naming the field that holds it.
void RequireDate(const MomentData& m, Side side) {
    // The date is tested as a whole, so this must run after ApplyMoment has put the year, month,
    // day and era together; a typed day may clash with a month the chart already had.
    const std::string missing = MissingDate(m.nYear, m.nMonth, m.nDay, m.nEra);
    if (!missing.empty()) throw FieldError(missing, FieldRef{&FieldOf(FieldId::Date), side}.Name());
}

}  // namespace

// Applies the birth side, copies it to the transit, then applies the transit's own fields. The
// chart is changed step by step, so a FieldError can leave it partly updated, and a caller that
// needs the old state has to keep a copy.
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
    // The date is checked before ApplyPlace, because the zone database is asked for the clock at
    // this moment and needs one that exists.
    RequireDate(doc.m_natal, Side::Birth);
    ApplyPlace(v, Side::Birth, doc, atlas, notes);

    // The transit starts as the birth moment and place, as in a new chart.
    doc.m_transit = doc.m_natal;
    doc.m_transitPlace = doc.m_natalPlace;
    doc.m_strTransitPlace = doc.m_strPlace;
    // The link is copied along with the place, so a transit given just another date can have its
    // clock worked out again from the same zone name.
    doc.m_extension.transitAtlas = doc.m_extension.natalAtlas;
    // By this point the transit the chart held before has been replaced by the birth moment and
    // place, even when no transit field was given.
    if (!v.AnyTransit()) return;
    ApplyText(v, FieldId::TransitName, doc.m_strTransitName, Side::Transit);
    ApplyMoment(v, Side::Transit, doc.m_transit);
    RequireDate(doc.m_transit, Side::Transit);
    // This starts from the copied birth place, so a field not given for the transit falls back to
    // the birth side's value, including a zone that was typed there.
    ApplyPlace(v, Side::Transit, doc, atlas, notes);
}

}  // namespace qz::chart
