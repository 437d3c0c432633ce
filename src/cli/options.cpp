// The command table of qzchart and its one parser: each command declares its words before the chart
// file, where its chart comes from and its own options; the chart fields come from chart/fields.h.
#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <vector>

#include "astro/engine.h"
#include "chart/compute.h"
#include "chart/moment.h"

namespace qz::cli {

namespace {

using chart::FieldRef;

constexpr chart::ValueRule kDpiRule{chart::ValueRule::Kind::Real, "", 10, 2400};

[[noreturn]] void Bad(const std::string& message) {
    throw UsageError(message);
}

[[noreturn]] void Unknown(const std::string& arg) {
    if (arg.rfind("-", 0) == 0) Bad("unknown option '" + arg + "'");
    Bad("unexpected argument '" + arg + "'");
}

}  // namespace

// The true node comes with the precise engine, which reaches from about 3000 BC to AD 3000.
void CheckFieldChoices(const chart::FieldValues& v) {
    const long long* engine = v.Get<long long>(chart::FieldId::Engine);
    const long long* node = v.Get<long long>(chart::FieldId::Node);
    const bool precise = engine != nullptr && *engine == 1;
    if (node != nullptr && *node == 1 && !precise) Bad("--node true needs --engine precise");
    if (!precise) return;
    for (const chart::Side side : {chart::Side::Birth, chart::Side::Transit}) {
        const auto* d = v.Get<chart::DateValue>(chart::FieldId::Date, side);
        if (d == nullptr) continue;
        const int era = v.Get<bool>(chart::FieldId::Bc, side) != nullptr ? 1 : 0;
        const double mjd = chart::CalendarToMjd(d->year, d->month, d->day, 12, 0, 0, era);
        if (!astro::PreciseEngine(astro::NodeKind::kMean).Covers((mjd - 51544.5) / 36525.0)) {
            Bad(std::string(side == chart::Side::Birth ? "--date" : "--transit-date") +
                ": the precise engine covers 3000 BC to AD 3000");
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
    std::vector<std::string_view> names;
    std::string_view missing;  // the message for a missing value
    // Takes the value; throws UsageError saying what is wrong with it.
    void (*set)(CommandLine& cl, const std::string& value);
};

// A word a command takes before its chart file.
struct Positional {
    std::string_view name;
    std::string CommandLine::*target;
    bool optional = false;
};

struct CommandSpec {
    std::vector<std::string_view> names;
    Command command;
    Source source;
    std::vector<Positional> positionals;
    std::vector<OptionSpec> options;
    std::string_view context;         // begins the messages about its options ("render: ")
    void (*finish)(CommandLine& cl);  // its checks once every argument is read, or nullptr
};

void SetFile(CommandLine& cl, const std::string& value) {
    cl.file = value;
}

void SetOutput(CommandLine& cl, const std::string& value) {
    cl.output = value;
}

const std::string kLastPage = std::to_string(kPageCount - 1);

void SetPage(CommandLine& cl, const std::string& v) {
    if (v == "all") {
        cl.page = kAllPages;
        return;
    }
    int n = -1;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < 0 || n >= kPageCount) {
        Bad("expected 0.." + kLastPage + " or all (got '" + v + "')");
    }
    cl.page = n;
}

void SetDpi(CommandLine& cl, const std::string& v) {
    double d = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::fixed);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || !kDpiRule.Holds(d)) {
        Bad("expected a number " + kDpiRule.RangeText() + " (got '" + v + "')");
    }
    cl.dpi = d;
}

void SetBatchFormat(CommandLine& cl, const std::string& v) {
    if (v == "csv") {
        cl.batchFormat = BatchFormat::Csv;
    } else if (v == "jsonl") {
        cl.batchFormat = BatchFormat::Jsonl;
    } else {
        Bad("expected csv or jsonl (got '" + v + "')");
    }
}

void SetColumns(CommandLine& cl, const std::string& v) {
    if (v.empty()) Bad("expected a comma-separated list of columns");
    cl.columns = v;
}

// A whole number lo..hi, or a UsageError naming the range.
long long WholeIn(const std::string& v, long long lo, long long hi) {
    long long n = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < lo || n > hi) {
        Bad("expected a whole number " + std::to_string(lo) + ".." + std::to_string(hi) + " (got '" + v +
            "')");
    }
    return n;
}

constexpr long long kMaxThreads = 1024;
constexpr long long kMaxRows = 1'000'000'000'000LL;

void SetThreads(CommandLine& cl, const std::string& v) {
    cl.threads = static_cast<int>(WholeIn(v, 1, kMaxThreads));
}

void SetChunk(CommandLine& cl, const std::string& v) {
    const std::size_t comma = v.find(',');
    if (comma == std::string::npos) Bad("expected K,ROWS (got '" + v + "')");
    cl.chunk = WholeIn(v.substr(0, comma), 1, kMaxRows);
    cl.chunkRows = WholeIn(v.substr(comma + 1), 1, kMaxRows);
    if ((cl.chunk - 1) > kMaxRows / cl.chunkRows)
        Bad("K,ROWS: the rows would number beyond " + std::to_string(kMaxRows));
}

void FinishBatch(CommandLine& cl) {
    // assign(1, '-'): GCC 12 warns falsely on assigning the literal.
    if (cl.output.empty()) cl.output.assign(1, '-');
    if (cl.file.empty()) cl.file.assign(1, '-');
}

void FinishNew(CommandLine& cl) {
    if (cl.file.empty()) Bad("new: missing -o FILE.ast");
}

void FinishRender(CommandLine& cl) {
    if (!cl.page) Bad("render: missing --page N (0.." + kLastPage + " or all)");
    if (cl.output.empty()) Bad("render: missing -o OUT (.png, .pdf or .svg)");
    std::string ext = std::filesystem::path(cl.output).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".png") {
        cl.format = PageFormat::Png;
    } else if (ext == ".pdf") {
        cl.format = PageFormat::Pdf;
    } else if (ext == ".svg") {
        cl.format = PageFormat::Svg;
    } else {
        Bad("render: -o: OUT must end in .png, .pdf or .svg (got '" + cl.output + "')");
    }
}

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {{"help", "--help", "-h"}, Command::Help, Source::None, {}, {}, "", nullptr},
        {{"new"},
         Command::New,
         Source::Fields,
         {},
         {{{"-o", "--output"}, "missing file name", SetFile}},
         "",
         FinishNew},
        {{"json"}, Command::Json, Source::FileOrNew, {}, {}, "", nullptr},
        {{"report"},
         Command::Report,
         Source::FileOrNew,
         {{"KIND", &CommandLine::kind}},
         {{{"-o", "--output"}, "missing file name", SetOutput}},
         "",
         nullptr},
        {{"render"},
         Command::Render,
         Source::FileOrNew,
         {},
         {{{"--page"}, "missing value", SetPage},
          {{"-o", "--output"}, "missing value", SetOutput},
          {{"--dpi"}, "missing value", SetDpi}},
         "render: ",
         FinishRender},
        {{"batch"},
         Command::Batch,
         Source::None,
         {{"IN", &CommandLine::file, true}},
         {{{"-o", "--output"}, "missing value", SetOutput},
          {{"--format"}, "missing value", SetBatchFormat},
          {{"--columns"}, "missing value", SetColumns},
          {{"--threads"}, "missing value", SetThreads},
          {{"--chunk"}, "missing value", SetChunk}},
         "batch: ",
         FinishBatch},
    };
    return commands;
}

const CommandSpec* FindCommand(const std::string& word) {
    for (const CommandSpec& c : Commands()) {
        if (std::find(c.names.begin(), c.names.end(), word) != c.names.end()) return &c;
    }
    return nullptr;
}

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
    std::optional<std::string> value;
    bool positional = false;
    bool isNew = false;
    const OptionSpec* option = nullptr;
    std::optional<FieldRef> field;
};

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
        if (const auto eq = t.arg.find('='); t.arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = t.arg.substr(eq + 1);
            t.name.resize(eq);
        }
        bool takesValue = false;
        if (command.source == Source::FileOrNew && t.name == "--new") {
            t.isNew = true;
        } else if ((t.option = FindOption(command, t.name))) {
            takesValue = true;
        } else if (command.source != Source::None && t.name.rfind("--", 0) == 0) {
            t.field = chart::FindField(std::string_view(t.name).substr(2));
            takesValue = t.field && t.field->rule->parse;
        }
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

CommandLine ParseCommandLine(std::span<const std::string> args) {
    CommandLine cl;
    if (args.empty()) {
        cl.fromFields = true;  // the summary of a new chart
        return cl;
    }
    const CommandSpec* command = FindCommand(args[0]);
    if (!command) {
        if (args[0].rfind("-", 0) == 0) Unknown(args[0]);
        Bad("unknown command '" + args[0] + "'");
    }
    cl.command = command->command;
    const std::string name(command->names[0]);
    const std::string context(command->context);

    // --new may stand anywhere; it decides whether the fields count and whether a file is read.
    const std::vector<Token> tokens = Tokenize(*command, args.subspan(1));
    cl.fromFields = command->source == Source::Fields ||
                    std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.isNew; });
    std::vector<std::string CommandLine::*> slots;
    for (const Positional& p : command->positionals) slots.push_back(p.target);
    if (command->source == Source::FileOrNew && !cl.fromFields) slots.push_back(&CommandLine::file);

    // Arguments are taken in order, so the first one that is wrong is the one reported.
    std::size_t filled = 0;
    for (const Token& t : tokens) {
        if (t.positional) {
            if (filled == slots.size()) Unknown(t.arg);
            cl.*slots[filled++] = t.arg;
        } else if (t.isNew) {
            if (t.value) Bad(t.name + ": takes no value");
        } else if (t.option) {
            if (!t.value) Bad(context + t.name + ": " + std::string(t.option->missing));
            try {
                t.option->set(cl, *t.value);
            } catch (const UsageError& e) {
                Bad(context + t.name + ": " + e.what());
            }
        } else if (t.field && cl.fromFields) {
            try {
                chart::ParseField(
                    *t.field, t.value ? std::optional<std::string_view>(*t.value) : std::nullopt, cl.fields);
            } catch (const chart::FieldError& e) {
                Bad(t.name + ": " + e.what());
            }
        } else {
            Unknown(t.arg);
        }
    }
    if (filled < command->positionals.size() && !command->positionals[filled].optional) {
        Bad(name + ": missing " + std::string(command->positionals[filled].name));
    }
    if (filled < slots.size() && command->source == Source::FileOrNew)
        Bad(name + ": missing FILE.ast or --new");
    if (command->finish) command->finish(cl);
    CheckFieldChoices(cl.fields);
    if (cl.fromFields) {
        // What only the fields together decide (the side of an unsigned zone) is a usage error too:
        // tried on a new chart's place, which is the one ChartForCommand starts from.
        try {
            chart::CQZDoc trial;
            chart::ApplyFields(cl.fields, trial);
        } catch (const chart::FieldError& e) {
            Bad("--" + e.Field() + ": " + e.what());
        }
    }
    return cl;
}

qz::chart::FileResult ChartForCommand(const CommandLine& cl, qz::chart::CQZDoc& doc) {
    if (!cl.fromFields) return qz::chart::LoadChartFile(cl.file, doc);
    doc.OnNewDocument();
    qz::chart::ApplyFields(cl.fields, doc);
    qz::chart::ComputeChart(doc);
    return {};
}

namespace {

constexpr std::size_t kHelpWidth = 96;  // columns of the help's field lines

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
        option.resize(std::max(option.size(), kOptionColumns), ' ');
        s += Wrap("  " + option + " ", Words(f.rule->Help()), " ", std::string(kOptionColumns + 3, ' '));
    }
    s += "  Transit (without these the transit is the birth moment and place):\n";
    s += Wrap("  ", transit, "  ", "  ");
    return s;
}

}  // namespace

std::string UsageText() {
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
  qzchart --help                   this text

FIELDS (a new chart has the present moment at Vladivostok; each option changes one field):
)" + FieldsHelp() +
           R"(  An option's value may also follow an equals sign: --name=Ann.

Texts are UTF-8 on the terminal and code page 1251 in chart files.
Exit status: 0 success, 1 a file could not be read or written (or a batch row failed), 2 a bad
command line.
)";
}

}  // namespace qz::cli
