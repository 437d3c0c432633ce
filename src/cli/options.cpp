// Command-line parsing of qzchart.
#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <regex>
#include <vector>

#include "chart/compute.h"
#include "chart/cp1251.h"
#include "chart/places.h"

namespace qz::cli {

namespace {

using qz::chart::CQZDoc;

[[noreturn]] void Bad(const std::string& option, const std::string& what) {
    throw UsageError(option + ": " + what);
}

std::string Range(long long lo, long long hi) {
    return std::to_string(lo) + ".." + std::to_string(hi);
}

int ParseInt(const std::string& option, const std::string& text, long long lo, long long hi,
             const char* what = nullptr) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    const std::string label = what ? std::string(what) + " " : std::string();
    if (text.empty() || p != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        Bad(option, label + "'" + text + "' is not a whole number");
    }
    if (ec == std::errc::result_out_of_range || v < lo || v > hi) {
        const std::string shown = ec == std::errc() ? std::to_string(v) : text;
        Bad(option, label + shown + " is outside " + Range(lo, hi));
    }
    return static_cast<int>(v);
}

double ParseReal(const std::string& option, const std::string& text, double lo, double hi,
                 const char* range) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    if (text.empty() || p != end || ec != std::errc()) Bad(option, "'" + text + "' is not a number");
    if (!(v >= lo && v <= hi)) Bad(option, text + " is outside " + range);
    return v + 0.0;  // no negative zero
}

std::string ParseText(const std::string& option, const std::string& utf8, std::size_t maxChars) {
    std::string text = qz::chart::Utf8ToCp1251(utf8);
    if (text.size() > maxChars) {
        Bad(option,
            "at most " + std::to_string(maxChars) + " characters (got " + std::to_string(text.size()) + ")");
    }
    return text;
}

void ParseDate(const std::string& option, const std::string& text, MomentOptions& m) {
    static const std::regex re(R"((\d+)-(\d+)-(\d+))");
    std::smatch g;
    if (!std::regex_match(text, g, re)) Bad(option, "expected YYYY-MM-DD (got '" + text + "')");
    m.year = ParseInt(option, g[1], 1, 9999, "year");
    m.month = ParseInt(option, g[2], 1, 12, "month");
    m.day = ParseInt(option, g[3], 1, 31, "day");
}

void ParseTime(const std::string& option, const std::string& text, MomentOptions& m) {
    static const std::regex re(R"((\d+):(\d+)(?::(\d+))?)");
    std::smatch g;
    if (!std::regex_match(text, g, re)) Bad(option, "expected HH:MM or HH:MM:SS (got '" + text + "')");
    m.hour = ParseInt(option, g[1], 0, 23, "hour");
    m.minute = ParseInt(option, g[2], 0, 59, "minute");
    m.second = g[3].matched ? ParseInt(option, g[3], 0, 59, "second") : 0;
}

// Degrees of one to three digits, the hemisphere letter, two digits of minutes: 55n45, 118w15.
void ParseCoordinate(const std::string& option, const std::string& text, char plus, char minus, int maxDeg,
                     std::optional<int>& deg, std::optional<int>& min, std::optional<int>& negative) {
    const std::string letters =
        std::string(1, plus) + minus + static_cast<char>(plus - 32) + static_cast<char>(minus - 32);
    const std::regex re("(\\d{1,3})([" + letters + "])(\\d{2})");
    std::smatch g;
    if (!std::regex_match(text, g, re)) {
        Bad(option, std::string("expected degrees, ") + plus + " or " + minus +
                        ", two digits of minutes, as " + (plus == 'n' ? "55n45" : "37e35") + " (got '" +
                        text + "')");
    }
    deg = ParseInt(option, g[1], 0, maxDeg, "degrees");
    min = ParseInt(option, g[3], 0, 59, "minutes");
    const char h = g[2].str()[0];
    negative = (h == minus || h == minus - 32) ? 1 : 0;
}

struct OptionRow {
    const char* name;
    bool takesValue;
    std::function<void(ChartOptions&, const std::string& option, const std::string& value)> set;
};

// The field options; the transit ones share their parsers with the birth ones.
const std::vector<OptionRow>& FieldOptionTable() {
    using O = ChartOptions;
    using S = const std::string&;
    static const std::vector<OptionRow> rows = {
        {"--name", true, [](O& o, S opt, S v) { o.name = ParseText(opt, v, 30); }},
        {"--second-name", true, [](O& o, S opt, S v) { o.secondName = ParseText(opt, v, 30); }},
        {"--notes", true, [](O& o, S opt, S v) { o.notes = ParseText(opt, v, 10000); }},
        {"--place", true, [](O& o, S, S v) { o.natalPlace.name = qz::chart::Utf8ToCp1251(v); }},
        {"--date", true, [](O& o, S opt, S v) { ParseDate(opt, v, o.natal); }},
        {"--bc", false, [](O& o, S, S) { o.natal.bc = true; }},
        {"--time", true, [](O& o, S opt, S v) { ParseTime(opt, v, o.natal); }},
        {"--lat", true,
         [](O& o, S opt, S v) {
             auto& p = o.natalPlace;
             ParseCoordinate(opt, v, 'n', 's', 89, p.latDeg, p.latMin, p.south);
         }},
        {"--lon", true,
         [](O& o, S opt, S v) {
             auto& p = o.natalPlace;
             ParseCoordinate(opt, v, 'e', 'w', 179, p.lonDeg, p.lonMin, p.west);
         }},
        {"--zone", true,
         [](O& o, S opt, S v) { o.natalPlace.zone = static_cast<float>(ParseReal(opt, v, 0, 12, "0..12")); }},
        {"--dst", false, [](O& o, S, S) { o.natal.dst = true; }},
        {"--lmt", false, [](O& o, S, S) { o.natal.lmt = true; }},
        {"--gender", true, [](O& o, S opt, S v) { o.gender = ParseInt(opt, v, 0, 2); }},
        {"--type", true, [](O& o, S opt, S v) { o.personType = ParseInt(opt, v, 0, 16); }},
        {"--ayanamsa", true, [](O& o, S opt, S v) { o.ayanamsa = ParseInt(opt, v, 0, 10); }},
        {"--year-type", true, [](O& o, S opt, S v) { o.yearType = ParseInt(opt, v, 0, 2); }},
        {"--chart-number", true, [](O& o, S opt, S v) { o.chartNumber = ParseInt(opt, v, 0, 1000000000); }},
        {"--period", true,
         [](O& o, S opt, S v) { o.period = ParseReal(opt, v, 0, 10000000, "0..10000000"); }},
        {"--transit-name", true, [](O& o, S, S v) { o.transitName = qz::chart::Utf8ToCp1251(v); }},
        {"--transit-place", true, [](O& o, S, S v) { o.transitPlace.name = qz::chart::Utf8ToCp1251(v); }},
        {"--transit-date", true, [](O& o, S opt, S v) { ParseDate(opt, v, o.transit); }},
        {"--transit-bc", false, [](O& o, S, S) { o.transit.bc = true; }},
        {"--transit-time", true, [](O& o, S opt, S v) { ParseTime(opt, v, o.transit); }},
        {"--transit-lat", true,
         [](O& o, S opt, S v) {
             auto& p = o.transitPlace;
             ParseCoordinate(opt, v, 'n', 's', 89, p.latDeg, p.latMin, p.south);
         }},
        {"--transit-lon", true,
         [](O& o, S opt, S v) {
             auto& p = o.transitPlace;
             ParseCoordinate(opt, v, 'e', 'w', 179, p.lonDeg, p.lonMin, p.west);
         }},
        {"--transit-zone", true,
         [](O& o, S opt, S v) {
             o.transitPlace.zone = static_cast<float>(ParseReal(opt, v, 0, 12, "0..12"));
         }},
        {"--transit-dst", false, [](O& o, S, S) { o.transit.dst = true; }},
        {"--transit-lmt", false, [](O& o, S, S) { o.transit.lmt = true; }},
    };
    return rows;
}

// Splits "--opt=value"; consumes the next argument as the value when the option takes one.
// Returns false when args[i] is not a field option.
bool ParseField(std::span<const std::string> args, std::size_t& i, ChartOptions& out) {
    std::string option = args[i];
    std::optional<std::string> inlineValue;
    if (const auto eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
        inlineValue = option.substr(eq + 1);
        option.resize(eq);
    }
    for (const OptionRow& row : FieldOptionTable()) {
        if (option != row.name) continue;
        std::string value;
        if (row.takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                Bad(option, "missing value");
            }
        } else if (inlineValue) {
            Bad(option, "takes no value");
        }
        row.set(out, option, value);
        return true;
    }
    return false;
}

[[noreturn]] void Unknown(const std::string& arg) {
    if (arg.rfind("-", 0) == 0) throw UsageError("unknown option '" + arg + "'");
    throw UsageError("unexpected argument '" + arg + "'");
}

bool AnyTransit(const ChartOptions& o) {
    const MomentOptions& m = o.transit;
    const PlaceOptions& p = o.transitPlace;
    return o.transitName || m.year || m.hour || m.bc || m.dst || m.lmt || p.name || p.latDeg || p.lonDeg ||
           p.zone;
}

void ApplyMoment(const MomentOptions& o, qz::chart::MomentData& m) {
    if (o.year) {
        m.nYear = *o.year;
        m.nMonth = *o.month;
        m.nDay = *o.day;
    }
    if (o.hour) {
        m.nHour = *o.hour;
        m.nMinute = *o.minute;
        m.nSecond = *o.second;
    }
    if (o.bc) m.nEra = 1;
    if (o.dst) m.nDst = 1;
    if (o.lmt) m.nLmt = 1;
}

// A name of the place table fills the row's coordinates, zone and index; any other name is a place
// typed by hand. Explicit coordinates and zone win over the row; without a name they make the place
// one typed by hand.
void ApplyPlace(const PlaceOptions& o, qz::chart::PlaceData& p, std::string& placeName) {
    if (o.name) {
        placeName = *o.name;
        const int row = qz::chart::FindPlace(*o.name);
        if (row >= 0) {
            qz::chart::ApplyPlaceRow(row, p);
        } else {
            p.nPlaceIndex = -1;
        }
    } else if (o.latDeg || o.lonDeg || o.zone) {
        p.nPlaceIndex = -1;
    }
    if (o.latDeg) {
        p.nLatDeg = static_cast<std::uint8_t>(*o.latDeg);
        p.nLatMin = static_cast<std::uint8_t>(*o.latMin);
        p.bSouth = static_cast<std::int8_t>(*o.south);
    }
    if (o.lonDeg) {
        p.nLonDeg = static_cast<std::uint8_t>(*o.lonDeg);
        p.nLonMin = static_cast<std::uint8_t>(*o.lonMin);
        p.bWest = static_cast<std::int8_t>(*o.west);
    }
    if (o.zone) p.fZone = *o.zone;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> args) {
    CommandLine cl;
    if (args.empty()) return cl;
    const std::string& cmd = args[0];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        if (args.size() > 1) Unknown(args[1]);
        cl.command = Command::Help;
        return cl;
    }
    if (cmd == "new") {
        cl.command = Command::New;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "-o" || args[i] == "--output") {
                if (i + 1 >= args.size()) Bad(args[i], "missing file name");
                cl.file = args[++i];
            } else if (!ParseField(args, i, cl.fields)) {
                Unknown(args[i]);
            }
        }
        if (cl.file.empty()) throw UsageError("new: missing -o FILE.ast");
        return cl;
    }
    if (cmd == "json") {
        cl.command = Command::Json;
        if (args.size() > 1 && args[1] == "--new") {
            cl.fromFields = true;
            for (std::size_t i = 2; i < args.size(); ++i) {
                if (!ParseField(args, i, cl.fields)) Unknown(args[i]);
            }
            return cl;
        }
        if (args.size() < 2) throw UsageError("json: missing FILE.ast or --new");
        if (args[1].rfind("-", 0) == 0) Unknown(args[1]);
        if (args.size() > 2) Unknown(args[2]);
        cl.file = args[1];
        return cl;
    }
    if (cmd == "report") {
        cl.command = Command::Report;
        if (args.size() < 2 || args[1].rfind("-", 0) == 0) throw UsageError("report: missing KIND");
        cl.kind = args[1];
        std::size_t i = 2;
        if (i < args.size() && args[i] == "--new") {
            cl.fromFields = true;
            ++i;
        } else if (i < args.size() && args[i].rfind("-", 0) != 0) {
            cl.file = args[i++];
        } else {
            throw UsageError("report: missing FILE.ast or --new");
        }
        for (; i < args.size(); ++i) {
            if (args[i] == "-o" || args[i] == "--output") {
                if (i + 1 >= args.size()) Bad(args[i], "missing file name");
                cl.output = args[++i];
            } else if (!cl.fromFields || !ParseField(args, i, cl.fields)) {
                Unknown(args[i]);
            }
        }
        return cl;
    }
    if (cmd.rfind("-", 0) == 0) Unknown(cmd);
    throw UsageError("unknown command '" + cmd + "'");
}

void ApplyOptions(const ChartOptions& o, CQZDoc& doc) {
    if (o.name) doc.m_strName = *o.name;
    if (o.secondName) doc.m_strSecondName = *o.secondName;
    if (o.notes) doc.m_strNotes = *o.notes;
    if (o.gender) doc.m_nGender = *o.gender;
    if (o.personType) doc.m_nPersonType = *o.personType;
    if (o.ayanamsa) doc.m_nAyanamsaType = *o.ayanamsa;
    if (o.yearType) doc.m_nYearType = *o.yearType;
    if (o.chartNumber) doc.m_nChartNumber = *o.chartNumber;
    if (o.period) doc.m_dPeriodDays = *o.period;
    ApplyMoment(o.natal, doc.m_natal);
    ApplyPlace(o.natalPlace, doc.m_natalPlace, doc.m_strPlace);

    // The transit starts as the birth moment and place, as in a new chart.
    doc.m_transit = doc.m_natal;
    doc.m_transitPlace = doc.m_natalPlace;
    doc.m_strTransitPlace = doc.m_strPlace;
    if (!AnyTransit(o)) return;
    if (o.transitName) doc.m_strTransitName = *o.transitName;
    ApplyMoment(o.transit, doc.m_transit);
    ApplyPlace(o.transitPlace, doc.m_transitPlace, doc.m_strTransitPlace);
}

qz::chart::FileResult ChartForCommand(bool fromFields, const ChartOptions& fields, const std::string& file,
                                      CQZDoc& doc) {
    if (!fromFields) return qz::chart::LoadChartFile(file, doc);
    doc.OnNewDocument();
    ApplyOptions(fields, doc);
    qz::chart::ComputeChart(doc);
    return {};
}

const char* UsageText() {
    return R"(Usage:
  qzchart                          a short summary of a new chart (present moment, default place)
  qzchart new [FIELDS] -o FILE.ast make a new chart, apply FIELDS, compute it and save it
  qzchart json FILE.ast            load and compute a chart, print the whole record as JSON
  qzchart json --new [FIELDS]      the same for a new chart made from FIELDS, without a file
  qzchart report KIND FILE.ast [-o OUT]
  qzchart report KIND --new [FIELDS] [-o OUT]
                                   a report of the chart: printed as UTF-8, or with -o written
                                   byte for byte as the report window saves it (code page 1251,
                                   CR LF line ends). KIND: basic, dasa, astakavarga, transit,
                                   compatibility, lagna-moon-sun, planets, houses, socionics,
                                   astro-socionic, account-html, chart-html
  qzchart render FILE.ast --page N|all -o OUT [--dpi D]
                                   draw page N (0 circle, 1 square, 2..9 varga pages) of a chart
                                   to OUT.png, OUT.pdf or OUT.svg; PNG at 150 dpi unless --dpi D
                                   (10..2400); --page all gives a ten-page PDF, or one file per
                                   page for PNG and SVG (OUT-0.png ... OUT-9.png)
  qzchart render --new [FIELDS] --page N|all -o OUT [--dpi D]
                                   the same for a new chart made from FIELDS
  qzchart --help                   this text

FIELDS (a new chart has the present moment at Vladivostok; each option changes one field):
  --name TEXT          name, at most 30 characters
  --second-name TEXT   second name, at most 30 characters
  --place TEXT         place name; a name of the place table (e.g. Москва) also sets its
                       coordinates, zone and index; coordinate and zone options below win
  --date YYYY-MM-DD    birth date, year 1..9999, month 1..12, day 1..31
  --bc                 the year is before the common era
  --time HH:MM[:SS]    clock time, hour 0..23, minutes and seconds 0..59
  --lat DDnMM|DDsMM    latitude, degrees 0..89, minutes 0..59 (55n45, 33s52)
  --lon DDDeMM|DDDwMM  longitude, degrees 0..179, minutes 0..59 (37e35, 118w15)
  --zone HOURS         time zone 0..12 hours from Greenwich (decimals allowed; west by --lon)
  --dst                daylight saving time
  --lmt                local mean time of the longitude instead of the zone
  --gender 0..2        0 No, 1 Male, 2 Female
  --type 0..16         personality type, 0 Not Known
  --ayanamsa 0..10     0 tropical, 1 Lahiri, 2 Raman, ...
  --year-type 0..2     0 365.2425 days, 1 360 days, 2 365.25 days
  --chart-number N     0..1000000000
  --notes TEXT         at most 10000 characters
  --period DAYS        transit period, 0..10000000 days
  Transit (without these the transit is the birth moment and place):
  --transit-name TEXT  --transit-place TEXT  --transit-date YYYY-MM-DD  --transit-bc
  --transit-time HH:MM[:SS]  --transit-lat ...  --transit-lon ...  --transit-zone HOURS
  --transit-dst  --transit-lmt
  An option's value may also follow an equals sign: --name=Ann.

Texts are UTF-8 on the terminal and code page 1251 in chart files.
Exit status: 0 success, 1 a file could not be read or written, 2 a bad command line.
)";
}

}  // namespace qz::cli
