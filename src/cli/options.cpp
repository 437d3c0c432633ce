// The command table of qzchart and its one parser: each command declares its words before the chart
// file, where its chart comes from and its own options; the chart fields come from chart/fields.h.
#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

#include "astro/engine.h"
#include "chart/compute.h"
#include "chart/moment.h"
#include "chart/names.h"
#include "chart/translate.h"
#include "chart/vargas.h"
#include "cli/exit_status.h"
#include "events/solar_return.h"
#include "places/atlas.h"
#include "places/chart_place.h"

namespace qz::cli {

namespace {

using chart::Args;
using chart::FieldRef;

// SetDpi takes both its check and the range shown in its message from this one rule, so the two
// cannot drift apart.
constexpr chart::ValueRule kDpiRule{chart::ValueRule::Kind::Real, "", 10, 2400};

// Does not return, so the code after a call may rely on the condition that was tested. When an
// option's setter calls it, ParseCommandLine catches the error and puts the option's name in
// front.
[[noreturn]] void Bad(const std::string& message) {
    throw UsageError(message);
}

// The leading dash alone decides the wording: --foo is reported as an unknown option, foo as an
// unexpected argument.
[[noreturn]] void Unknown(const std::string& arg) {
    if (arg.rfind("-", 0) == 0) Bad(Args(QZ_TR("qzchart", "unknown option '%1'"), {arg}));
    Bad(Args(QZ_TR("qzchart", "unexpected argument '%1'"), {arg}));
}

}  // namespace

// The true node comes with the precise engine, which reaches from about 3000 BC to AD 3000.
void CheckFieldChoices(const chart::FieldValues& v) {
    // Get returns a pointer that is null when the field was not given, so the test is for presence
    // and a solar return of the year 0 counts as given.
    if (v.Get<long long>(chart::FieldId::SolarReturn) &&
        (v.Get<chart::DateValue>(chart::FieldId::Date, chart::Side::Transit) ||
         v.Get<chart::ClockValue>(chart::FieldId::Time, chart::Side::Transit))) {
        Bad(QZ_TR("qzchart",
                  "--solar-return sets the transit moment: leave out --transit-date and --transit-time"));
    }
    const long long* engine = v.Get<long long>(chart::FieldId::Engine);
    const long long* node = v.Get<long long>(chart::FieldId::Node);
    // An engine that was not given counts as not precise, so --node true alone is refused below.
    const bool precise = engine != nullptr && *engine == 1;
    if (node != nullptr && *node == 1 && !precise)
        Bad(QZ_TR("qzchart", "--node true needs --engine precise"));
    if (!precise) return;
    // Only dates that were given are checked, each side for itself, and the message names the
    // option of the side that failed.
    for (const chart::Side side : {chart::Side::Birth, chart::Side::Transit}) {
        const auto* d = v.Get<chart::DateValue>(chart::FieldId::Date, side);
        if (d == nullptr) continue;
        const int era = v.Get<bool>(chart::FieldId::Bc, side) != nullptr ? 1 : 0;
        const double mjd = chart::CalendarToMjd(d->year, d->month, d->day, 12, 0, 0, era);
        // The date is taken at noon and turned into centuries of 36525 days counted from MJD
        // 51544.5: an mjd of 15019.5 gives (15019.5 - 51544.5) / 36525 = -1.
        if (!astro::PreciseEngine(astro::NodeKind::kMean).Covers((mjd - 51544.5) / 36525.0)) {
            Bad(Args(QZ_TR("qzchart", "%1: the precise engine covers 3000 BC to AD 3000"),
                     {side == chart::Side::Birth ? "--date" : "--transit-date"}));
        }
    }
}

namespace {

// Where a command's chart comes from.
enum class Source {
    None,       // it takes no chart
    FileOrNew,  // FILE.ast, or --new with the chart fields
    Fields,     // always a new chart from the chart fields
};

// An option of a command besides the chart fields; it takes a value.
struct OptionSpec {
    // Every spelling of the option; a word matches only when it equals one of them in full, so
    // abbreviations are not accepted.
    std::vector<std::string_view> names;
    const char* missing;  // the message for a missing value, English (translated where it is shown)
    // Takes the value; throws UsageError saying what is wrong with it.
    void (*set)(CommandLine& cl, const std::string& value);
    bool flag = false;  // it takes no value: set is called with an empty one
};

// A word a command takes before its chart file.
struct Positional {
    // The name shown when the word is missing, as in "report: missing KIND".
    std::string_view name;
    // The member of CommandLine that receives the word. A pointer to member lets the static table
    // name it before any CommandLine exists.
    std::string CommandLine::*target;
    bool rest = false;      // the words after it join it, with a space between each
    bool optional = false;  // it may be left out
};

// One row of the command table. ParseCommandLine is driven by these rows: it finds the row by its
// first argument, sorts the rest with Tokenize, fills the positionals, calls the options' setters
// and then finish.
struct CommandSpec {
    // The first name is the one used in messages, whichever spelling was typed.
    std::vector<std::string_view> names;
    Command command;
    Source source;
    // Filled in this order. The parser looks only at the first unfilled one to decide whether a
    // word is missing, so an optional word must not stand before a required one.
    std::vector<Positional> positionals;
    std::vector<OptionSpec> options;
    std::string_view context;         // begins the messages about its options ("render: ")
    void (*finish)(CommandLine& cl);  // its checks once every argument is read, or nullptr
};

// An empty name is no file: without this check `-o ''` would print to the terminal, as no -o does.
void SetFile(CommandLine& cl, const std::string& value) {
    if (value.empty()) Bad(QZ_TR("qzchart", "empty file name"));
    cl.file = value;
}

// FinishRender and FinishBatch read an empty output as no -o at all, so an empty value has to be
// refused here, while the two can still be told apart.
void SetOutput(CommandLine& cl, const std::string& value) {
    if (value.empty()) Bad(QZ_TR("qzchart", "empty file name"));
    cl.output = value;
}

const std::string kLastPage = std::to_string(kPageCount - 1);

void SetPage(CommandLine& cl, const std::string& v) {
    if (v == "all") {
        cl.page = kAllPages;
        return;
    }
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit, so the end pointer must be compared with the end of the text: for 3x it stops at
    // the x and the value is refused.
    int n = -1;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < 0 || n >= kPageCount) {
        Bad(Args(QZ_TR("qzchart", "expected 0..%1 or all (got '%2')"), {kLastPage, v}));
    }
    cl.page = n;
}

void SetDpi(CommandLine& cl, const std::string& v) {
    double d = 0;
    // The fixed format reads no exponent: of 1e3 only the 1 is consumed, the end pointer stops at
    // the e, and the value is refused instead of being taken as 1.
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::fixed);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || !kDpiRule.Holds(d)) {
        Bad(Args(QZ_TR("qzchart", "expected a number %1 (got '%2')"), {kDpiRule.RangeText(), v}));
    }
    cl.dpi = d;
}

void SetBatchFormat(CommandLine& cl, const std::string& v) {
    if (v == "csv") {
        cl.batchFormat = BatchFormat::Csv;
    } else if (v == "jsonl") {
        cl.batchFormat = BatchFormat::Jsonl;
    } else {
        Bad(Args(QZ_TR("qzchart", "expected csv or jsonl (got '%1')"), {v}));
    }
}

void SetColumns(CommandLine& cl, const std::string& v) {
    // An empty list is refused, so that it cannot be mistaken for a --columns that was not given.
    if (v.empty()) Bad(QZ_TR("qzchart", "expected a comma-separated list of columns"));
    cl.columns = v;
}

// A whole number lo..hi, or a UsageError naming the range.
long long WholeIn(const std::string& v, long long lo, long long hi) {
    long long n = 0;
    // A number too large for long long comes back with an error in ec and is refused like any
    // other bad text, so n is compared with the range only after a full and successful read.
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < lo || n > hi) {
        Bad(Args(QZ_TR("qzchart", "expected a whole number %1..%2 (got '%3')"),
                 {std::to_string(lo), std::to_string(hi), v}));
    }
    return n;
}

// Small enough for an int, which makes the cast in SetThreads lossless.
constexpr long long kMaxThreads = 1024;
// Bounds K and ROWS one by one, and in SetChunk also the number of rows that come before the
// block. Such counts stay far below the limit of a 64-bit integer.
constexpr long long kMaxRows = 1'000'000'000'000LL;

void SetThreads(CommandLine& cl, const std::string& v) {
    cl.threads = static_cast<int>(WholeIn(v, 1, kMaxThreads));
}

void SetChunk(CommandLine& cl, const std::string& v) {
    // The text is split at the first comma; a second one stays in the ROWS part, where WholeIn
    // refuses it. So 3,500 gives block 3 of 500 rows, and 3,500,1 is an error.
    const std::size_t comma = v.find(',');
    if (comma == std::string::npos) Bad(Args(QZ_TR("qzchart", "expected K,ROWS (got '%1')"), {v}));
    cl.chunk = WholeIn(v.substr(0, comma), 1, kMaxRows);
    cl.chunkRows = WholeIn(v.substr(comma + 1), 1, kMaxRows);
    // The block starts after (K-1)*ROWS rows. Dividing the limit avoids the product, which could
    // reach about 10^24 and overflow; ROWS is at least 1 by now, so the division is defined. For
    // 3,500 the test is 2 > 2000000000, which is false, and the block begins at row 1001.
    if ((cl.chunk - 1) > kMaxRows / cl.chunkRows)
        Bad(Args(QZ_TR("qzchart", "K,ROWS: the rows would number beyond %1"), {std::to_string(kMaxRows)}));
}

// Turns a missing IN or -o into "-", the name for the standard streams. Names given as empty text
// were refused earlier, so an empty member here can only mean that nothing was given.
void FinishBatch(CommandLine& cl) {
    // assign(1, '-'): GCC 12 warns falsely on assigning the literal.
    if (cl.output.empty()) cl.output.assign(1, '-');
    if (cl.file.empty()) cl.file.assign(1, '-');
}

constexpr chart::ValueRule kLimitRule{chart::ValueRule::Kind::Whole, "", 1, 1000};

void SetCountry(CommandLine& cl, const std::string& v) {
    // The casts to unsigned char are required: the character functions are undefined for negative
    // values, which the bytes of a non-ASCII letter have where char is signed. Only the form is
    // checked here, not whether such a country exists.
    const bool code = v.size() == 2 && std::isalpha(static_cast<unsigned char>(v[0])) &&
                      std::isalpha(static_cast<unsigned char>(v[1]));
    if (!code) Bad(Args(QZ_TR("qzchart", "expected a two-letter country code such as GB (got '%1')"), {v}));
    cl.country = v;
    // Stored in capitals, so gb and GB give the same query.
    for (char& c : cl.country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void SetLimit(CommandLine& cl, const std::string& v) {
    int n = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The same full-text test as in SetPage, so 10x and an empty value are refused and cl.limit
    // keeps what it had before.
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || !kLimitRule.Holds(n)) {
        Bad(Args(QZ_TR("qzchart", "expected a whole number %1 (got '%2')"), {kLimitRule.RangeText(), v}));
    }
    cl.limit = n;
}

// The setter of a flag: the parser calls it with an empty value and has already refused
// --json=something, so the second parameter carries nothing.
void SetJson(CommandLine& cl, const std::string&) {
    cl.json = true;
}

// A clock reading of --from and --to: [-]YYYY-MM-DD[THH:MM[:SS]], the year astronomical (0 is 1 BC).
events::ClockReading ReadMoment(const std::string& v) {
    // Compiled once, at the first call. The pattern must match the whole text and bounds the
    // length of each number, so the stoi calls below cannot overflow. The time is one optional
    // group: an hour needs its minutes, and seconds need both.
    static const std::regex re(R"((-?)(\d{1,4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2}))?)?)");
    std::smatch m;
    if (!std::regex_match(v, m, re)) {
        Bad(Args(
            QZ_TR("qzchart", "expected [-]YYYY-MM-DD[THH:MM[:SS]], years astronomical: 0 is 1 BC (got '%1')"),
            {v}));
    }
    events::ClockReading r;
    // The sign has a group of its own, which takes part in each match even when it is empty, so
    // its length is what tells. -0043-03-15 gives the year -43, which is 44 BC.
    r.year = std::stoi(m[2].str()) * (m[1].matched && m[1].length() > 0 ? -1 : 1);
    r.month = std::stoi(m[3].str());
    r.day = std::stoi(m[4].str());
    // A date without a time means midnight, so --to 2024-05-01 ends as that day begins.
    r.hour = m[5].matched ? std::stoi(m[5].str()) : 0;
    r.minute = m[6].matched ? std::stoi(m[6].str()) : 0;
    r.second = m[7].matched ? std::stoi(m[7].str()) : 0;
    // The pattern lets -9999 through, which this range refuses. The year is tested before the
    // calendar is asked about the day.
    if (r.year < events::kFirstYear || r.year > events::kLastYear) {
        Bad(Args(QZ_TR("qzchart", "the year is outside -9998..9999 (9999 BC .. AD 9999) (got '%1')"), {v}));
    }
    if (!events::DateExists(r.year, r.month, r.day)) {
        Bad(Args(QZ_TR("qzchart", "no such day in the calendar (Julian before 15 October 1582) (got '%1')"),
                 {v}));
    }
    // The pattern checks only the number of digits, so 24:00 and 12:60 get this far and are
    // refused here.
    if (r.hour > 23 || r.minute > 59 || r.second > 59) {
        Bad(Args(QZ_TR("qzchart", "no such clock time (got '%1')"), {v}));
    }
    return r;
}

void SetFrom(CommandLine& cl, const std::string& v) {
    cl.from = ReadMoment(v);
}

void SetTo(CommandLine& cl, const std::string& v) {
    cl.to = ReadMoment(v);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The match ignores case but must be the whole name, and the body's index is what is stored. The
// names passed on the way are collected, so that after a failed search the message can list them
// all.
void SetBody(CommandLine& cl, const std::string& v) {
    std::string names;
    for (int b = 0; b < events::kEventBodyCount; ++b) {
        const std::string name = Lower(chart::BodyName(b));
        if (Lower(v) == name) {
            cl.body = b;
            return;
        }
        if (b > 0) names += ", ";
        names += name;
    }
    Bad(Args(QZ_TR("qzchart", "expected one of %1 (got '%2')"), {names, v}));
}

void SetKind(CommandLine& cl, const std::string& v) {
    using events::EventKind;
    // The plain kinds are recognised by the same KindWord that EventsJson prints, so a word from
    // the output can be given back to --kind.
    for (EventKind k : {EventKind::kSign, EventKind::kNakshatra, EventKind::kPada, EventKind::kStation,
                        EventKind::kDasa, EventKind::kTithi}) {
        if (v == events::KindWord(k, 0)) {
            cl.eventKind = k;
            return;
        }
    }
    if (v.rfind("varga:", 0) == 0) {
        // Skips the six characters of the prefix "varga:".
        const std::string n = v.substr(6);
        int divisor = 0;
        const auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), divisor);
        // A number that cannot be read and a divisor without a chart both end as 0, so one test
        // covers varga:, varga:x and a divisor that is not in the table.
        const int varga = ec == std::errc() && p == n.data() + n.size() ? events::VargaOfDivisor(divisor) : 0;
        if (varga == 0) {
            std::string list;
            // The allowed divisors are read from the table entries, so the message follows the
            // table when it changes.
            for (int k = chart::kFirstVargaEntry; k <= chart::kLastVargaEntry; ++k) {
                if (k > chart::kFirstVargaEntry) list += ' ';
                list += std::to_string(events::VargaDivisor(k));
            }
            Bad(Args(QZ_TR("qzchart", "varga:N takes N of a divisional chart: %1 (got '%2')"), {list, v}));
        }
        cl.eventKind = EventKind::kVarga;
        // The table entry is stored, not the divisor that was typed; KindWord and the search query
        // take it in this form.
        cl.varga = varga;
        return;
    }
    Bad(Args(QZ_TR("qzchart", "expected sign, nakshatra, pada, varga:N, station, dasa or tithi (got '%1')"),
             {v}));
}

// ListEvents dereferences both moments without a test and relies on this check.
void FinishEvents(CommandLine& cl) {
    if (!cl.from) Bad(QZ_TR("qzchart", "events: missing --from DATE"));
    if (!cl.to) Bad(QZ_TR("qzchart", "events: missing --to DATE"));
    // Compared as plain clock readings, because the chart and its zone are not known yet. Equal
    // readings are refused too, since they would leave an empty span.
    if (events::ClockSeconds(*cl.to) <= events::ClockSeconds(*cl.from))
        Bad(QZ_TR("qzchart", "events: --to must come after --from"));
}

// For this command -o is handled by SetFile, so the name of the chart to write is in cl.file and
// not in cl.output.
void FinishNew(CommandLine& cl) {
    if (cl.file.empty()) Bad(QZ_TR("qzchart", "new: missing -o FILE.ast"));
}

void FinishRender(CommandLine& cl) {
    if (!cl.page) Bad(Args(QZ_TR("qzchart", "render: missing --page N (0..%1 or all)"), {kLastPage}));
    if (cl.output.empty()) Bad(QZ_TR("qzchart", "render: missing -o OUT (.png, .pdf or .svg)"));
    // Only the last extension counts, in any case: a.b.PDF gives .pdf. A name such as .png has no
    // extension by the rules of std::filesystem and is refused.
    std::string ext = std::filesystem::path(cl.output).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png") {
        cl.format = PageFormat::Png;
    } else if (ext == ".pdf") {
        cl.format = PageFormat::Pdf;
    } else if (ext == ".svg") {
        cl.format = PageFormat::Svg;
    } else {
        Bad(Args(QZ_TR("qzchart", "render: -o: OUT must end in .png, .pdf or .svg (got '%1')"), {cl.output}));
    }
}

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {{"help", "--help", "-h"}, Command::Help, Source::None, {}, {}, "", nullptr},
        {{"new"},
         Command::New,
         Source::Fields,
         {},
         {{{"-o", "--output"}, QZ_TR_NOOP("qzchart", "missing file name"), SetFile}},
         "",
         FinishNew},
        {{"json"}, Command::Json, Source::FileOrNew, {}, {}, "", nullptr},
        {{"report"},
         Command::Report,
         Source::FileOrNew,
         {{"KIND", &CommandLine::kind}},
         {{{"-o", "--output"}, QZ_TR_NOOP("qzchart", "missing file name"), SetOutput}},
         "",
         nullptr},
        {{"render"},
         Command::Render,
         Source::FileOrNew,
         {},
         {{{"--page"}, QZ_TR_NOOP("qzchart", "missing value"), SetPage},
          {{"-o", "--output"}, QZ_TR_NOOP("qzchart", "missing value"), SetOutput},
          {{"--dpi"}, QZ_TR_NOOP("qzchart", "missing value"), SetDpi}},
         "render: ",
         FinishRender},
        {{"batch"},
         Command::Batch,
         Source::None,
         {{"IN", &CommandLine::file, false, true}},
         {{{"-o", "--output"}, QZ_TR_NOOP("qzchart", "missing value"), SetOutput},
          {{"--format"}, QZ_TR_NOOP("qzchart", "missing value"), SetBatchFormat},
          {{"--columns"}, QZ_TR_NOOP("qzchart", "missing value"), SetColumns},
          {{"--threads"}, QZ_TR_NOOP("qzchart", "missing value"), SetThreads},
          {{"--chunk"}, QZ_TR_NOOP("qzchart", "missing value"), SetChunk}},
         "batch: ",
         FinishBatch},
        {{"places"},
         Command::Places,
         Source::None,
         {{"QUERY", &CommandLine::query, true}},
         {{{"--country"}, QZ_TR_NOOP("qzchart", "missing value"), SetCountry},
          {{"--limit"}, QZ_TR_NOOP("qzchart", "missing value"), SetLimit},
          {{"--json"}, "", SetJson, true}},
         "places: ",
         nullptr},
        {{"events"},
         Command::Events,
         Source::FileOrNew,
         {},
         {{{"--from"}, QZ_TR_NOOP("qzchart", "missing DATE"), SetFrom},
          {{"--to"}, QZ_TR_NOOP("qzchart", "missing DATE"), SetTo},
          {{"--body"}, QZ_TR_NOOP("qzchart", "missing value"), SetBody},
          {{"--kind"}, QZ_TR_NOOP("qzchart", "missing value"), SetKind},
          {{"--json"}, "", SetJson, true}},
         "events: ",
         FinishEvents},
    };
    // The table is a static that lives until the program ends, so the pointers that FindCommand,
    // FindOption and the tokens hold into it stay valid.
    return commands;
}

// Returns nullptr for an unknown word; ParseCommandLine then chooses the message.
const CommandSpec* FindCommand(const std::string& word) {
    for (const CommandSpec& c : Commands()) {
        if (std::find(c.names.begin(), c.names.end(), word) != c.names.end()) return &c;
    }
    return nullptr;
}

// Looks only at the options of this command, so --dpi is known to render and unknown to report.
const OptionSpec* FindOption(const CommandSpec& command, const std::string& name) {
    for (const OptionSpec& o : command.options) {
        if (std::find(o.names.begin(), o.names.end(), name) != o.names.end()) return &o;
    }
    return nullptr;
}

// One argument as the command sees it, with the value it takes ("--opt=value" or the next argument).
struct Token {
    std::string arg;   // as given
    std::string name;  // an option's name, without "=value"
    // Empty when no value was given, which differs from a value of no characters: --output=
    // carries an empty string and gets the setter's own message rather than the one for a missing
    // value.
    std::optional<std::string> value;
    bool positional = false;
    bool isNew = false;
    // Points into the command table. At most one of positional, isNew, option and field is set; a
    // token with none of them is reported by the parser as unknown.
    const OptionSpec* option = nullptr;
    std::optional<FieldRef> field;
};

// Sorts the arguments without reporting an error, so the parser can first learn whether --new is
// among them and then report mistakes in the order they were typed. The command matters here,
// because it decides which names take the next argument as their value.
std::vector<Token> Tokenize(const CommandSpec& command, std::span<const std::string> args) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < args.size(); ++i) {
        Token t;
        t.arg = args[i];
        // A lone "-" is batch's standard input or output, not an option.
        if (t.arg.rfind("-", 0) != 0 || (t.arg == "-" && command.command == Command::Batch)) {
            t.positional = true;
            tokens.push_back(std::move(t));
            continue;
        }
        t.name = t.arg;
        std::optional<std::string> inlineValue;
        // Only names with two dashes are split, and at the first equals sign: --name=a=b gives the
        // value a=b. An argument such as -o=x keeps its full text as its name and matches no
        // option.
        if (const auto eq = t.arg.find('='); t.arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = t.arg.substr(eq + 1);
            t.name.resize(eq);
        }
        bool takesValue = false;
        // Only a command that can also read a file knows --new. Its inline value, if any, is kept
        // below so that the parser can refuse it.
        if (command.source == Source::FileOrNew && t.name == "--new") {
            t.isNew = true;
        } else if ((t.option = FindOption(command, t.name))) {
            takesValue = !t.option->flag;
        } else if (command.source != Source::None && t.name.rfind("--", 0) == 0) {
            t.field = chart::FindField(std::string_view(t.name).substr(2));
            // A field whose rule has no parse function is a switch and must not swallow the
            // argument after it.
            takesValue = t.field && t.field->rule->parse;
        }
        // The next argument is taken whatever it looks like, so negative numbers and dates work:
        // --from -0043-03-15. When the option is the last argument the value stays empty and the
        // parser reports it.
        if (takesValue && !inlineValue && i + 1 < args.size()) {
            t.value = args[++i];
        } else {
            t.value = inlineValue;
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

}  // namespace

// Reads the whole command line or throws UsageError. Steps depend on each other: the command
// selects the table row, the tokens show whether the chart is new, that decides whether a file is
// expected, and only after all arguments are stored can finish and the checks across fields run.
CommandLine ParseCommandLine(std::span<const std::string> args) {
    CommandLine cl;
    // Read once and kept, so the trial chart below and the chart made by ChartForCommand start
    // from the same moment.
    cl.now = std::time(nullptr);
    if (args.empty()) {
        cl.fromFields = true;  // the summary of a new chart
        return cl;
    }
    // The command must come first; an option in its place is reported as unknown even if some
    // command has it.
    const CommandSpec* command = FindCommand(args[0]);
    if (!command) {
        if (args[0].rfind("-", 0) == 0) Unknown(args[0]);
        Bad(Args(QZ_TR("qzchart", "unknown command '%1'"), {args[0]}));
    }
    cl.command = command->command;
    const std::string name(command->names[0]);
    const std::string context(command->context);

    // --new may stand anywhere; it decides whether the fields count and whether a file is read.
    const std::vector<Token> tokens = Tokenize(*command, args.subspan(1));
    cl.fromFields = command->source == Source::Fields ||
                    std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.isNew; });
    // The members that bare words fill, in order. For report basic a.ast they are kind and then
    // file; with --new the file slot is left out, and a second bare word is an unexpected
    // argument.
    std::vector<std::string CommandLine::*> slots;
    for (const Positional& p : command->positionals) slots.push_back(p.target);
    const bool lastTakesRest = !command->positionals.empty() && command->positionals.back().rest;
    if (command->source == Source::FileOrNew && !cl.fromFields) slots.push_back(&CommandLine::file);

    // Arguments are taken in order, so the first one that is wrong is the one reported.
    std::size_t filled = 0;
    for (const Token& t : tokens) {
        if (t.positional) {
            // Words beyond the last slot are joined to it with a space, so places new york
            // searches for "new york" without quotes.
            if (filled == slots.size() && lastTakesRest) {
                cl.*slots.back() += " " + t.arg;
                continue;
            }
            if (filled == slots.size()) Unknown(t.arg);
            if (t.arg.empty() && slots[filled] == &CommandLine::file)
                Bad(name + ": FILE.ast: empty file name");
            cl.*slots[filled++] = t.arg;
        } else if (t.isNew) {
            if (t.value) Bad(t.name + ": " + QZ_TR("qzchart", "takes no value"));
        } else if (t.option && t.option->flag) {
            if (t.value) Bad(context + t.name + ": " + QZ_TR("qzchart", "takes no value"));
            t.option->set(cl, std::string());
        } else if (t.option) {
            if (!t.value) Bad(context + t.name + ": " + chart::Translate("qzchart", t.option->missing));
            // A setter knows only the value, so the command and the option as typed are added
            // here, as in "render: --dpi: expected a number ...".
            try {
                t.option->set(cl, *t.value);
            } catch (const UsageError& e) {
                Bad(context + t.name + ": " + e.what());
            }
        } else if (t.field && (cl.fromFields || t.field->rule->id == chart::FieldId::SolarReturn)) {
            // The solar return applies to a chart file's chart too.
            try {
                // The value is passed on even when it is missing, because ParseField also handles
                // the fields that take none. What it reads is gathered in cl.fields and applied to
                // a chart later.
                chart::ParseField(
                    *t.field, t.value ? std::optional<std::string_view>(*t.value) : std::nullopt, cl.fields);
            } catch (const chart::FieldError& e) {
                Bad(t.name + ": " + e.what());
            }
        } else {
            // Also reached by a valid chart field when the chart comes from a file: json a.ast
            // --date ... is refused here rather than ignored.
            Unknown(t.arg);
        }
    }
    // Tested before the file, so report with no arguments complains about KIND first. An IN left
    // out of batch passes, since it is optional.
    if (filled < command->positionals.size() && !command->positionals[filled].optional) {
        Bad(Args(QZ_TR("qzchart", "%1: missing %2"), {name, command->positionals[filled].name}));
    }
    // A slot beyond the positionals exists only for the chart file, so what is missing here is the
    // file.
    if (filled < slots.size() && command->source == Source::FileOrNew)
        Bad(Args(QZ_TR("qzchart", "%1: missing FILE.ast or --new"), {name}));
    // The command's own checks run before those across fields, so a missing --page is reported
    // ahead of a wrong combination of fields.
    if (command->finish) command->finish(cl);
    CheckFieldChoices(cl.fields);
    // A city or zone name on either side puts off the trial below, because the fields cannot be
    // applied in full without the lookup that ChartForCommand makes.
    bool anyAtlas = false;
    for (const chart::Side side : {chart::Side::Birth, chart::Side::Transit}) {
        for (const chart::FieldId id : {chart::FieldId::City, chart::FieldId::Tz}) {
            anyAtlas = anyAtlas || cl.fields.Get<std::string>(id, side);
        }
    }
    if (cl.fromFields && !anyAtlas) {
        // What only the fields together decide (the side of an unsigned zone, a date that does not
        // exist in its calendar) is a usage error too: tried on a new chart's place, which is the one
        // ChartForCommand starts from. A place and clock from the atlas are known only there, which
        // then reports these errors the same way.
        try {
            // A throwaway chart: only the error it may raise matters, and cl keeps the fields to
            // be applied again to the real one.
            chart::CQZDoc trial;
            trial.NewInputAt(cl.now);
            chart::ApplyFields(cl.fields, trial);
        } catch (const chart::FieldError& e) {
            Bad("--" + e.Field() + ": " + e.what());
        }
    }
    return cl;
}

namespace {

// --solar-return: the transit moved to the solar return of the year, and computed.
void ApplySolarReturn(const CommandLine& cl, qz::chart::CQZDoc& doc) {
    ApplySolarReturnField(cl.fields, doc);
}

}  // namespace

void ApplySolarReturnField(const chart::FieldValues& fields, qz::chart::CQZDoc& doc) {
    // Does nothing when the field was not given, so callers need not test for it.
    const long long* year = fields.Get<long long>(chart::FieldId::SolarReturn);
    if (!year) return;
    const int y = static_cast<int>(*year);
    if (!events::ApplySolarReturn(doc, y, places::ZoneHistoryOf(doc, chart::Side::Transit))) {
        // Years are astronomical, so the message for zero or a negative one shows 1 - y: -43 is
        // reported as 44 BC and 0 as 1 BC.
        Bad(y <= 0 ? Args(QZ_TR("qzchart",
                                "--solar-return: the solar return of %1 BC falls outside 9999 BC .. AD 9999"),
                          {std::to_string(1 - y)})
                   : Args(QZ_TR("qzchart",
                                "--solar-return: the solar return of %1 falls outside 9999 BC .. AD 9999"),
                          {std::to_string(y)}));
    }
    // Only the transit side moved, so only that side is computed again; the rest of the chart must
    // have been computed by the caller.
    qz::chart::ComputeTransit(doc);
}

// Fills doc from the chart file, or from the fields when cl.fromFields is set. File and atlas
// failures come back in the result, while fields that cannot be applied are thrown as UsageError,
// so a caller has to handle both.
qz::chart::FileResult ChartForCommand(const CommandLine& cl, qz::chart::CQZDoc& doc) {
    if (!cl.fromFields) {
        qz::chart::FileResult result = qz::chart::LoadChartFile(cl.file, doc);
        // Skipped after a failed load, when doc holds no chart to work on.
        if (result) ApplySolarReturn(cl, doc);
        return result;
    }
    using chart::FieldId;
    std::unique_ptr<places::Atlas> atlas;
    // The atlas is opened only when a city was named. With --tz alone, or neither, the command
    // works without an atlas file.
    if (cl.fields.Get<std::string>(FieldId::City) ||
        cl.fields.Get<std::string>(FieldId::City, chart::Side::Transit)) {
        places::AtlasError error;
        atlas = places::Atlas::Open(places::AtlasPath(), &error);
        if (!atlas) {
            return {false,
                    Args(QZ_TR("qzchart", "cannot open the atlas \"%1\": %2"), {error.path, error.message})};
        }
    }
    // Gets a bare pointer, null when no atlas was opened; the unique_ptr above keeps the ownership
    // and outlives the lookup.
    const places::FieldLookup lookup(atlas.get(), QZ_TR("qzchart", "the world atlas is not open"));
    std::vector<std::string> notes;
    // The same starting chart as the trial in ParseCommandLine, so fields that passed there meet
    // the same defaults here.
    doc.NewInputAt(cl.now);
    try {
        qz::chart::ApplyFields(cl.fields, doc, &lookup, &notes);
    } catch (const chart::FieldError& e) {
        throw UsageError("--" + e.Field() + ": " + e.what());
    }
    // Printed only once all fields were applied, so a refused command line shows its error without
    // notes.
    for (const std::string& n : notes) Note(n);
    // Must come before ApplySolarReturn, which moves the transit of a computed chart and then
    // computes only that side again.
    qz::chart::ComputeChart(doc);
    ApplySolarReturn(cl, doc);
    return {};
}

namespace {

constexpr std::size_t kHelpWidth = 96;  // columns of the help's field lines

// Counts characters rather than bytes by leaving out UTF-8 continuation bytes, those of the form
// 10xxxxxx: a Cyrillic letter is two bytes but one column. Translated help would otherwise wrap
// too early.
std::size_t Columns(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The words after prefix, filled into lines of kHelpWidth columns; later lines begin with indent.
std::string Wrap(std::string line, const std::vector<std::string>& words, const std::string& separator,
                 const std::string& indent) {
    std::string out;
    bool first = true;
    for (const std::string& w : words) {
        // The first word never causes a break, and a word longer than the width is not split. At
        // 96 columns, a line of 90 with a one-column separator still takes a word of 5, while a
        // word of 6 starts a new line.
        if (!first && Columns(line) + Columns(separator) + Columns(w) > kHelpWidth) {
            out += line + "\n";
            line = indent + w;
        } else {
            line += (first ? "" : separator) + w;
        }
        first = false;
    }
    return out + line + "\n";
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    // Equal is included so that an empty text still gives one empty word; the start then moves
    // past the end and the loop stops. For "a b" the starts are 0, 2 and 4. Two spaces in a row
    // also give an empty word, which keeps the gap when Wrap joins the words.
    while (start <= text.size()) {
        const std::size_t space = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// One line (or more) per field of the birth and the chart, then the transit's options in a few lines.
std::string FieldsHelp() {
    constexpr std::size_t kOptionColumns = 20;
    std::string s;
    std::vector<std::string> transit;
    for (const FieldRef& f : chart::FieldRefs()) {
        std::string option = "--" + f.Name();
        const std::string metavar = f.rule->Metavar();
        if (f.side == chart::Side::Transit) {
            // The alternatives of a coordinate are shown in its birth line only.
            if (!metavar.empty()) option += " " + (metavar.find('|') == std::string::npos ? metavar : "...");
            transit.push_back(option);
            continue;
        }
        if (!metavar.empty()) option += " " + metavar;
        // The max keeps resize from cutting an option longer than 20 columns; its help text then
        // simply starts further right. Later lines are indented by 23: two spaces, the 20 columns
        // and one space.
        option.resize(std::max(option.size(), kOptionColumns), ' ');
        s += Wrap("  " + option + " ", Words(f.rule->Help()), " ", std::string(kOptionColumns + 3, ' '));
    }
    s += QZ_TR("qzchart", "  Transit (without these the transit is the birth moment and place):\n");
    // Two spaces separate the entries, because one already stands between an option and its
    // placeholder.
    s += Wrap("  ", transit, "  ", "  ");
    return s;
}

}  // namespace

// The field lines come from the same field table that the parser uses. The rest is fixed text: its
// ranges, such as 10..2400 for --dpi, 1..1000 for --limit and the ten pages, must be changed by
// hand together with kDpiRule, kLimitRule and kPageCount.
std::string UsageText() {
    return QZ_TR("qzchart", R"(Usage:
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
                                   (10..2400, a PNG page at most 1213 dpi); --page all gives a
                                   ten-page PDF, or one file per page for PNG and SVG (OUT-0.png
                                   ... OUT-9.png)
  qzchart render --new [FIELDS] --page N|all -o OUT [--dpi D]
                                   the same for a new chart made from FIELDS
  qzchart batch [IN|-] [-o OUT|-] [--format csv|jsonl] [--columns LIST] [--threads N]
                [--chunk K,ROWS]
                                   one chart per row of IN (standard input without IN or for -):
                                   CSV with a header of field names (date, time, lat, lon, zone,
                                   dst, bc, transit-date, ...; the options without the dashes), or
                                   JSON lines with the same keys. Writes CSV (row, status, name and
                                   the positions; --columns: other members by record path, e.g.
                                   m_bodies.2.aCharts.9.nSign) or with --format jsonl the whole
                                   record per line, rows in input order, on N threads (every core).
                                   Switches in CSV: 1, true or yes sets them; 0, false, no or an
                                   empty cell leaves them off. A bad row: a line on stderr and a
                                   row marked failed; exit 1. --chunk K,ROWS: IN is the K-th block
                                   of ROWS rows of a larger input (GNU parallel --pipe -N ROWS with
                                   K = {#}): rows numbered from (K-1)*ROWS+1, the header in block 1
  qzchart places QUERY [--country CC] [--limit N] [--json]
                                   places of the world atlas whose names begin with QUERY's
                                   words (any case, with or without accents, Latin or Cyrillic;
                                   "London, CA" narrows by country or region), best match first:
                                   name, region, country, latitude, longitude, time zone and
                                   population as a table, or with --json as a JSON array of
                                   objects {name, region, country, lat, lon, tz, population};
                                   at most N places (1..1000, 10 unless given)
  qzchart events FILE.ast|--new [FIELDS] --from DATE --to DATE [--body B] [--kind K] [--json]
                                   every event from DATE up to DATE, in time order: a body enters
                                   a sign, nakshatra, pada (of the zodiac, 0..107) or a sign of a
                                   divisional chart, turns retrograde or direct, a Vimsottari dasa,
                                   bhukti or antardasa of the birth begins, the Moon reaches a
                                   tithi. DATE: [-]YYYY-MM-DD[THH:MM[:SS]] on the transit place's
                                   clock, years astronomical (0 is 1 BC, -43 is 44 BC); the Lagna
                                   is the transit place's. K: sign, nakshatra, pada, varga:N (N of
                                   D-N), station, dasa, tithi; without --kind all but varga:N.
                                   B: lagna, sun, moon, ..., pluto (a period's lord, the Moon of
                                   a tithi). A line: clock reading, UTC instant, what happened;
                                   --json: an array of objects with kind, body, index, jd_ut, utc
                                   and local
  qzchart --help                   this text

FIELDS (a new chart has the present moment at Vladivostok; each option changes one field):
)") + FieldsHelp() +
           QZ_TR("qzchart", R"(  An option's value may also follow an equals sign: --name=Ann.
  --city and --tz take the zone, DST and LMT from the time zone database for the date and time; a
  clock reading that did not exist (clocks set forward) is refused, of one that happened twice (clocks
  set back) the first, summer time, is taken unless --no-dst is given. --lat, --lon, --zone, --dst,
  --no-dst and --lmt given with them win, and qzchart says so on standard error.

Texts are UTF-8 on the terminal and code page 1251 in chart files.
Exit status: 0 success, 1 a file could not be read or written (or a batch row failed), 2 a bad
command line.
)");
}

}  // namespace qz::cli
