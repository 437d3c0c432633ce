// The input fields of a chart, declared once: each field's name, the rules of the values it is made of
// (range, list, length), its title and help, and how its text is read. The entry dialogs, qzchart's
// options and help, and any reader of (name, text) pairs take their fields from here.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart/qzdoc.h"

namespace qz::chart {

// One value a field is made of: a whole or real number within a range, or a text of limited length.
struct ValueRule {
    enum class Kind { Whole, Real, Text };
    Kind kind;
    // Names the value inside its field's messages ("month 13 is outside 1..12"); empty where the
    // field's own name says it.
    std::string_view label;
    double lo, hi;  // for a text, hi is the most characters (bytes of code page 1251)

    // "1..12" for a number; the most characters for a text ("30").
    std::string RangeText() const;
    bool Holds(double value) const { return value >= lo && value <= hi; }

    // What is wrong with a value that breaks the rule, without the field's name: "month 'x' is not a
    // whole number", "'x' is not a number", "month 13 is outside 1..12", "at most 30 characters (got 31)".
    std::string NotWhole(std::string_view text) const;
    std::string NotNumber(std::string_view text) const;
    std::string Outside(std::string_view shown) const;
    std::string TooLong(std::size_t chars) const;
};

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// The values the entry dialogs check one control at a time; the fields below are made of them.
// clang-format off
inline constexpr ValueRule kYearRule        {ValueRule::Kind::Whole, "year",    1, 9999};
inline constexpr ValueRule kMonthRule       {ValueRule::Kind::Whole, "month",   1, 12};
inline constexpr ValueRule kDayRule         {ValueRule::Kind::Whole, "day",     1, 31};
inline constexpr ValueRule kHourRule        {ValueRule::Kind::Whole, "hour",    0, 23};
inline constexpr ValueRule kMinuteRule      {ValueRule::Kind::Whole, "minute",  0, 59};
inline constexpr ValueRule kSecondRule      {ValueRule::Kind::Whole, "second",  0, 59};
inline constexpr ValueRule kLatDegreesRule  {ValueRule::Kind::Whole, "degrees", 0, 89};
inline constexpr ValueRule kLonDegreesRule  {ValueRule::Kind::Whole, "degrees", 0, 179};
inline constexpr ValueRule kArcMinutesRule  {ValueRule::Kind::Whole, "minutes", 0, 59};
inline constexpr ValueRule kZoneRule        {ValueRule::Kind::Real,  "",        -12, 14};
inline constexpr ValueRule kChartNumberRule {ValueRule::Kind::Whole, "",        0, 1000000000};
inline constexpr ValueRule kPeriodRule      {ValueRule::Kind::Real,  "",        0, 10000000};
inline constexpr ValueRule kNameRule        {ValueRule::Kind::Text,  "",        0, 30};
inline constexpr ValueRule kNotesRule       {ValueRule::Kind::Text,  "",        0, 10000};
inline constexpr ValueRule kFreeTextRule    {ValueRule::Kind::Text,  "",        0, kNoLimit};
inline constexpr ValueRule kPlaceQueryRule  {ValueRule::Kind::Text,  "",        1, 200};
inline constexpr ValueRule kZoneNameRule    {ValueRule::Kind::Text,  "",        1, kZoneNameMaxBytes};
// clang-format on

// The fields, in the order of qzchart's help. A field of the birth moment and place has a twin for the
// transit, named "transit-" + its name.
enum class FieldId {
    Name,
    SecondName,
    Place,
    City,
    Date,
    Bc,
    Time,
    Lat,
    Lon,
    Zone,
    Tz,
    Dst,
    NoDst,
    Lmt,
    Gender,
    PersonType,
    Ayanamsa,
    YearType,
    Engine,
    Node,
    ChartNumber,
    Notes,
    Period,
    TransitName,
    SolarReturn,
};
inline constexpr int kFieldCount = static_cast<int>(FieldId::SolarReturn) + 1;

enum class Side { Birth, Transit };

struct DateValue {
    int year, month, day;
};
struct ClockValue {
    int hour, minute, second;
};
// Degrees and minutes of a latitude or longitude; negative: south or west.
struct AngleValue {
    int degrees, minutes;
    bool negative;
};
// A zone as typed: hours and whether a sign was written. A signed zone is hours east of Greenwich as
// given (+1, -6, +12.75); an unsigned one lies on the side of Greenwich of its place's longitude, as
// zones were always typed (5 at 74w00 is New York's -5).
struct ZoneValue {
    double hours;
    bool signedText;
};
// A field's value as read from its text: a switch (true), a text in code page 1251, a whole or real
// number, a date, a clock time, an angle or a zone.
using FieldValue =
    std::variant<bool, std::string, long long, double, DateValue, ClockValue, AngleValue, ZoneValue>;

// A field text that breaks the field's rules. what() says what is wrong without naming the field
// ("month 13 is outside 1..12"), so that each caller names it its own way. An error that only the
// fields together show (ApplyFields) names the field in Field() ("transit-zone"); empty otherwise.
class FieldError : public std::runtime_error {
  public:
    explicit FieldError(const std::string& what, std::string field = {})
        : std::runtime_error(what), field_(std::move(field)) {}
    const std::string& Field() const { return field_; }

  private:
    std::string field_;
};

// The hours east of Greenwich of a zone typed at a place on the given side: a signed zone as given, an
// unsigned one west of Greenwich at a western longitude. Throws FieldError when that is outside the
// zone's range ("13 at a western longitude is -13, outside -12..14").
double ZoneHoursEast(const ZoneValue& zone, bool west);
// The text of a zone of hours east at a place on the given side, as the dialogs show it and read it
// back: without a sign on the longitude's side ("5" for New York), with one on the other ("+1" for
// Madrid, "-2" at an eastern longitude).
std::string ZoneText(double hoursEast, bool west);

// Why a date does not exist in the chart's calendar (chart::DateExists), without the field's name:
// "31 April does not exist: April has 30 days", "29 February 1900 does not exist: 1900 is not a leap
// year". Empty for a date that exists.
std::string MissingDate(int year, int month, int day, int era);

struct FieldRule;
// Reads a field's text into its value; throws FieldError.
using FieldParser = FieldValue (*)(const FieldRule& field, std::string_view text);

struct FieldRule {
    FieldId id;
    Side side;                       // the moment and place it belongs to; Birth for the chart's own fields
    bool transitTwin;                // a field of the birth moment or place, given for the transit too
    std::string name;                // the option without "--", a column of a file of charts
    std::string title;               // names it in the dialogs' messages
    std::string metavar;             // its value in the help ("YYYY-MM-DD"); empty for a switch
    std::string help;                // {0}, {1}, {2}: the values' ranges; {items}: "0 No, 1 Male, 2 Female"
    std::vector<ValueRule> values;   // what its text is made of, in order
    std::vector<std::string> items;  // the dialogs' list, by value
    FieldParser parse;               // nullptr for a switch, which is set by being named

    // The metavar and help with their placeholders filled in.
    std::string Metavar() const;
    std::string Help() const;
};

// Every field, in FieldId order.
const std::vector<FieldRule>& Fields();
const FieldRule& FieldOf(FieldId id);

// A field as it is named: a field, or the transit twin of one.
struct FieldRef {
    const FieldRule* rule;
    Side side;
    std::string Name() const;  // "date", "transit-date"
};

// The field of that name ("date", "transit-date"), or nothing.
std::optional<FieldRef> FindField(std::string_view name);
// Every name: the birth and chart fields, then the transit's (its own fields, then the twins).
std::vector<FieldRef> FieldRefs();

// The values given for some fields; a field not given keeps the chart's value.
class FieldValues {
  public:
    void Set(const FieldRef& field, FieldValue value);
    template <class T>
    const T* Get(FieldId id, Side side = Side::Birth) const {
        const auto& v = values_[static_cast<int>(side)][static_cast<int>(id)];
        return v ? std::get_if<T>(&*v) : nullptr;
    }
    // Whether any field of the transit was given.
    bool AnyTransit() const;

  private:
    std::array<std::array<std::optional<FieldValue>, kFieldCount>, 2> values_;
};

// Reads a field's text into values; a switch is given without text. Throws FieldError for a text that
// breaks the rules, a missing text or a text given to a switch.
void ParseField(const FieldRef& field, std::optional<std::string_view> text, FieldValues& values);

// What ApplyFields needs for the fields that take the world atlas and the zone database (--city, --tz):
// given by a caller that has them (places/chart_zone.h); the chart itself knows neither. Both throw
// FieldError with a message for the user (UTF-8), naming no field.
class AtlasLookup {
  public:
    virtual ~AtlasLookup() = default;
    // The best match of the query: fills the place's coordinates (index -1), its name (code page 1251)
    // and the link (the place's id and zone). Returns the match's label for messages (UTF-8).
    virtual std::string FindCity(std::string_view query, PlaceData& place, std::string& name,
                                 AtlasLink& link) const = 0;
    // Sets the zone, daylight saving and local mean time of a side's place and moment from the zone of
    // its link at its moment; of a reading that happened twice the first (summer time), or the later
    // one when asked. Refuses a reading that did not exist. Returns what it set, for messages
    // ("UTC+01:00, British Summer Time, on 4 July 1990").
    virtual std::string SetClock(CQZDoc& doc, Side side, bool later) const = 0;
};

// Writes the values into a chart that holds a new chart's input. A place name of the place table takes
// that row's coordinates, zone and index; given coordinates and zone win over the row and, without a
// name, make the place one typed by hand. An unsigned zone takes the side of the place's longitude, and
// a zone not given moves with a longitude given on the other side of Greenwich. The transit starts as
// the birth moment and place; transit fields change that copy. Throws FieldError, naming the field,
// when a zone's side takes it out of its range, or when a date (given, or the birth date copied into
// the transit) does not exist in its calendar.
// With an atlas: --city fills the place from the atlas and --tz names the zone of typed coordinates;
// the zone, DST and LMT then come from the zone database for the side's moment (and for a transit that
// keeps the birth place, for the transit's own moment). Coordinates, --zone, --dst, --no-dst and
// --lmt given with them win; each one that changes what the atlas gave adds a line to notes, and the
// chart then keeps no zone name for that place, so that nothing derives the zone over what was given.
void ApplyFields(const FieldValues& values, CQZDoc& doc, const AtlasLookup* atlas = nullptr,
                 std::vector<std::string>* notes = nullptr);

}  // namespace qz::chart
