// qzchart batch: the row reader, the input and output columns, and the driver. The input is read in
// blocks of rows; while the workers compute one block, the reading thread writes the block before it
// and reads the next, so two blocks are in memory at most whatever the input's size, and every block is
// written in input order.
#include "cli/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "chart/compute.h"
#include "chart/cp1251.h"
#include "chart/dasa.h"
#include "chart/file_io.h"
#include "chart/translate.h"
#include "cli/exit_status.h"
#include "cli/json.h"
#include "cli/record_json.h"
#include "places/atlas.h"
#include "places/chart_place.h"

namespace qz::cli {

using chart::CQZDoc;

// ---- cells -------------------------------------------------------------------------------------------

std::optional<std::vector<std::string>> SplitCsvRecord(std::string_view record) {
    // The list starts with one cell, and a comma outside quotes opens the next, so n such commas
    // give n + 1 cells. An empty record yields one empty cell, and a trailing comma yields an
    // empty last cell.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        // Inside quotes, commas and line breaks are plain text and a doubled quote stands for one.
        // The record a,"b ""c"", d" gives two cells: a, and b "c", d.
        if (quoted) {
            if (c != '"') {
                cells.back() += c;
            } else if (i + 1 < record.size() && record[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            // A quote may open in the middle of a cell, not just at its start: ab"c,d"e is the
            // single cell abc,de. Blanks around a cell are kept as part of it.
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    // The record ended inside a quoted cell. The caller chooses the error: for the header it stops
    // the batch, for a row it fails that row.
    if (quoted) return std::nullopt;
    return cells;
}

namespace {

bool SameWord(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts to unsigned char are needed because tolower is undefined for negative values other
    // than EOF, which a signed char of a non-ASCII byte would give.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Quoted(std::string_view text) {
    std::string q = "'";
    q += text;
    q += '\'';
    return q;
}

// A field's text given to the field; a switch takes SwitchCell's convention. Throws FieldError with the
// option's message.
void SetField(const chart::FieldRef& field, std::string_view text, chart::FieldValues& values) {
    try {
        // A rule without a parse function is a switch: it takes no text, so the cell decides
        // whether the switch is given at all.
        if (!field.rule->parse) {
            const std::optional<bool> on = SwitchCell(text);
            if (!on)
                throw chart::FieldError("expected 1, true, yes or 0, false, no (got " + Quoted(text) + ")");
            // A switch that is on is passed on without text. One that is off leaves values
            // untouched, just as if the column were not there.
            if (*on) chart::ParseField(field, std::nullopt, values);
            return;
        }
        chart::ParseField(field, text, values);
    } catch (const chart::FieldError& e) {
        // The error thrown above for a bad switch word passes through here as well, so both kinds
        // of message begin with the option's name.
        throw chart::FieldError("--" + field.Name() + ": " + e.what());
    }
}

}  // namespace

// There are three outcomes: on, off, and nullopt for a word that is neither. The empty text counts
// as off, so an empty CSV cell in a switch column is accepted.
std::optional<bool> SwitchCell(std::string_view cell) {
    for (const char* on : {"1", "true", "yes"})
        if (SameWord(cell, on)) return true;
    for (const char* off : {"", "0", "false", "no"})
        if (SameWord(cell, off)) return false;
    return std::nullopt;
}

InputColumns InputColumns::FromHeader(const std::vector<std::string>& names) {
    InputColumns columns;
    for (const std::string& name : names) {
        // The lookup gets the header cell exactly as split, with no trimming. An unknown name
        // throws BatchUsageError, which ends the batch, unlike FieldError, which fails a single
        // row.
        const std::optional<chart::FieldRef> field = chart::FindField(name);
        if (!field) {
            throw BatchUsageError(chart::Args(QZ_TR("qzchart",
                                                    "unknown column '%1' (the columns are the field options "
                                                    "without the dashes: date, time, ...)"),
                                              {name}));
        }
        // Duplicates are told by rule and side, not by the text of the name. The same rule may
        // therefore appear twice when one column is for the natal side and the other for the
        // transit side.
        for (const chart::FieldRef& f : columns.fields_) {
            if (f.rule == field->rule && f.side == field->side)
                throw BatchUsageError(chart::Args(QZ_TR("qzchart", "column '%1' twice"), {name}));
        }
        // The order of fields_ is the order of the header cells, and CsvRow pairs cells with
        // fields by that position.
        columns.fields_.push_back(*field);
    }
    return columns;
}

chart::FieldValues InputColumns::CsvRow(const std::vector<std::string>& cells) const {
    // The counts must match exactly: a short row is not padded and a long one is not cut, since a
    // lost comma would shift the remaining cells into the wrong fields.
    if (cells.size() != fields_.size()) {
        throw chart::FieldError("expected " + std::to_string(fields_.size()) + " cells (got " +
                                std::to_string(cells.size()) + ")");
    }
    chart::FieldValues values;
    // An empty cell of a switch column still goes to SetField, where it reads as off and sets
    // nothing.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // An empty cell gives no value: the new chart's own stays.
        if (!cells[i].empty() || !fields_[i].rule->parse) SetField(fields_[i], cells[i], values);
    }
    return values;
}

// ---- JSON lines --------------------------------------------------------------------------------------

namespace {

// A flat JSON object: each key with its value's text (a string's contents, a number as written, true
// or false), null values left out.
class FlatJsonReader {
  public:
    explicit FlatJsonReader(std::string_view text) : s_(text) {}

    // Members come back in the order written. The position i_ only moves forward, and any syntax
    // error leaves through Fail, so a caller gets either the whole object or an exception.
    std::vector<std::pair<std::string, std::string>> Object() {
        std::vector<std::pair<std::string, std::string>> members;
        Space();
        Expect('{');
        Space();
        if (Peek() == '}') {
            ++i_;
        } else {
            for (;;) {
                Space();
                std::string key = String();
                Space();
                Expect(':');
                Space();
                std::optional<std::string> value = Value(key);
                // A null consumes its key and value but adds no member, which lets a row leave a
                // field out explicitly.
                if (value) members.emplace_back(std::move(key), std::move(*value));
                Space();
                if (Peek() == ',') {
                    ++i_;
                    // After a comma the loop requires another key, so a trailing comma as in {"a":
                    // 1,} fails at the closing brace.
                    continue;
                }
                Expect('}');
                break;
            }
        }
        Space();
        // Without this check a second object on the same line would be dropped silently.
        if (i_ != s_.size()) Fail("text after the object");
        return members;
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        // The column is one more than the byte offset where reading stopped. It counts bytes, not
        // characters, so non-ASCII text before it makes it larger than the visible column.
        throw chart::FieldError("not a JSON object of fields: " + what + " at column " +
                                std::to_string(i_ + 1));
    }
    // The end of the text reads as a NUL, which matches none of the characters the parser expects,
    // so callers can test Peek() without checking the bounds first.
    char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    void Space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    void Expect(char c) {
        // The position moves only on a match, so the error reports the column of the unexpected
        // character.
        if (Peek() != c) Fail(std::string("expected '") + c + "'");
        ++i_;
    }
    unsigned Hex4() {
        // from_chars below is given a range of exactly four bytes, which must lie inside the text.
        if (i_ + 4 > s_.size()) Fail("a short \\u escape");
        unsigned v = 0;
        const auto [p, ec] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, v, 16);
        // from_chars stops without an error at the first character that is not a hex digit: 12G4
        // would read as 0x12. Comparing p with the end of the range makes all four digits count.
        if (ec != std::errc() || p != s_.data() + i_ + 4) Fail("a bad \\u escape");
        i_ += 4;
        return v;
    }
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            if (i_ >= s_.size()) Fail("an unterminated string");
            const char c = s_[i_++];
            if (c == '"') return out;
            // JSON requires control characters to be escaped. The cast keeps UTF-8 bytes of 0x80
            // and above from comparing as negative where char is signed.
            if (static_cast<unsigned char>(c) < 0x20) Fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character makes Peek return NUL, which no case matches, so
            // it ends in the default branch as a bad escape.
            const char e = Peek();
            ++i_;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned cp = Hex4();
                    if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(i_, 2) == "\\u") {
                        i_ += 2;
                        const unsigned low = Hex4();
                        if (low < 0xDC00 || low >= 0xE000) Fail("a bad surrogate pair");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    chart::AppendUtf8(out, cp);
                    break;
                }
                default:
                    Fail("a bad escape");
            }
        }
    }
    std::optional<std::string> Value(const std::string& key) {
        const char c = Peek();
        if (c == '"') return String();
        // Only the word itself is matched here. What follows is checked by Object, which wants a
        // comma or a closing brace, so trueish fails there.
        for (const char* word : {"true", "false", "null"}) {
            if (s_.substr(i_, std::strlen(word)) == word) {
                i_ += std::strlen(word);
                if (word[0] == 'n') return std::nullopt;
                return std::string(word);
            }
        }
        // This gathers characters that can occur in a number without checking their order: 1-2 is
        // taken whole and left to the field's own parser to judge. Keeping the text also avoids
        // rounding through a double.
        if (c == '-' || (c >= '0' && c <= '9')) {
            const std::size_t start = i_;
            while (i_ < s_.size() && std::strchr("+-0123456789.eE", s_[i_]) != nullptr) ++i_;
            return std::string(s_.substr(start, i_ - start));
        }
        // Nested values are valid JSON but no field takes one, so the message names the key
        // instead of calling the line malformed.
        if (c == '{' || c == '[')
            throw chart::FieldError("key " + Quoted(key) + ": expected a string, number or switch");
        Fail("expected a value");
    }

    // The reader keeps a view, not a copy, so the line must outlive it. The keys and values it
    // returns are strings of their own.
    std::string_view s_;
    std::size_t i_ = 0;
};

}  // namespace

chart::FieldValues InputColumns::JsonLine(std::string_view line) {
    FlatJsonReader reader(line);
    chart::FieldValues values;
    std::vector<const chart::FieldRule*> seen;
    // Keys with a null value were dropped by the reader and never reach this loop. An empty string
    // does reach it and goes to the field's parser, whereas an empty CSV cell of such a field is
    // skipped; null is the JSON way to give no value.
    for (const auto& [key, text] : reader.Object()) {
        const std::optional<chart::FieldRef> field = chart::FindField(key);
        if (!field) throw chart::FieldError("unknown key " + Quoted(key));
        SetField(*field, text, values);
    }
    return values;
}

// ---- output columns ----------------------------------------------------------------------------------

namespace {

void PutNumber(std::string& out, double v) {
    if (!std::isfinite(v)) return;  // an empty cell, as JSON's null
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion always fits and its error code is not looked at.
    char buf[32];
    // The shortest text that reads back as the same double.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void PutNumber(std::string& out, long long v) {
    // Most cells are signs, houses, flags and small counts.
    if (v >= 0 && v < 100) {
        if (v >= 10) out += static_cast<char>('0' + v / 10);
        out += static_cast<char>('0' + v % 10);
        return;
    }
    // The longest value, the minimum of a 64-bit integer, takes 20 characters with its sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// A CSV cell of a code page 1251 text, in UTF-8, quoted when it holds a comma, a quote or a line break.
void PutText(std::string& out, std::string_view cp1251) {
    const std::string utf8 = chart::Cp1251ToUtf8(cp1251);
    // The test is made on the converted text, the bytes actually written. A quote inside is
    // doubled below, which SplitCsvRecord turns back into one.
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

using Writer = std::function<void(const CQZDoc&, std::string&)>;

// A path being compiled: its parts, the next one to read, and the whole path for the message.
struct Path {
    // Compiling a path checks every name and index once, before any row is read. The writers it
    // yields then access the record directly, with no parsing or range checks per row.
    std::vector<std::string> parts;
    std::size_t next = 0;
    std::string text;

    [[noreturn]] void Unknown() const {
        throw BatchUsageError(chart::Args(QZ_TR("qzchart",
                                                "--columns: unknown column '%1' (a default column or a "
                                                "record path such as m_bodies.2.aCharts.9.nSign)"),
                                          {text}));
    }
    const std::string& Take() {
        // Running out of parts is reported like a wrong name, so a path that stops too early, such
        // as m_bodies.2, is rejected.
        if (next >= parts.size()) Unknown();
        // The reference points into parts, which is not changed after the path has been split, so
        // it stays valid while later parts are taken.
        return parts[next++];
    }
    int Index(int count) {
        const std::string& p = Take();
        int n = -1;
        const auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), n);
        // The whole part must be a decimal number from 0 to count - 1. With a count of 12, 11
        // passes, while 12, -1, 3x and an empty part are refused.
        if (p.empty() || ec != std::errc() || ptr != p.data() + p.size() || n < 0 || n >= count) Unknown();
        return n;
    }
    void End() const {
        // Parts left over mean that the path goes on below a plain value, as m_nGender.1 does.
        if (next != parts.size()) Unknown();
    }
};

// The members of a struct S by name, as pointers to members of any number type.
template <class S, class T>
struct Member {
    const char* name;
    T S::*member;
};

// Looks name up in one table and, on a match, sets w and returns true. On false nothing has
// changed, so callers can try one table after another with ||. A match with parts left over throws
// instead of trying the next table.
template <class S, class Get, class T, std::size_t N>
bool Leaf(Path& path, const std::string& name, const Member<S, T> (&members)[N], Get get, Writer& w) {
    for (const Member<S, T>& m : members) {
        if (name != m.name) continue;
        path.End();
        const auto member = m.member;
        // The writer captures copies of get and the member pointer, not the path, because it
        // outlives the compilation and is called from worker threads.
        w = [get, member](const CQZDoc& d, std::string& out) {
            const T v = get(d).*member;
            if constexpr (std::is_floating_point_v<T>) {
                PutNumber(out, static_cast<double>(v));
            } else {
                // The cast makes one-byte members print as numbers and picks a single PutNumber
                // overload for every integer type.
                PutNumber(out, static_cast<long long>(v));
            }
        };
        return true;
    }
    return false;
}

// An element of a member array of numbers: NAME.INDEX.
template <class Get, class T, std::size_t N>
bool ArrayLeaf(Path& path, const std::string& name, const char* arrayName, Get get, T (*)[N], Writer& w) {
    if (name != arrayName) return false;
    // N is deduced from the type of the unnamed pointer argument, which is never dereferenced.
    // Callers pass a null pointer of the right array type just to state the length, since get
    // returns a plain pointer that has lost it.
    const int i = path.Index(static_cast<int>(N));
    path.End();
    w = [get, i](const CQZDoc& d, std::string& out) { PutNumber(out, static_cast<long long>(get(d)[i])); };
    return true;
}

using chart::CBodyRecord;
using chart::ChartEntry;

// clang-format off
constexpr Member<CBodyRecord, double> kBodyDoubles[] = {
    {"dTropLon", &CBodyRecord::dTropLon}, {"dLon", &CBodyRecord::dLon}, {"dNavLon", &CBodyRecord::dNavLon},
    {"dEclLon", &CBodyRecord::dEclLon}, {"dEclLat", &CBodyRecord::dEclLat}, {"dDist", &CBodyRecord::dDist},
    {"dSpeed", &CBodyRecord::dSpeed}, {"dRA", &CBodyRecord::dRA}, {"dDecl", &CBodyRecord::dDecl},
    {"dHelioLon", &CBodyRecord::dHelioLon}, {"dHelioLat", &CBodyRecord::dHelioLat},
    {"dHelioDist", &CBodyRecord::dHelioDist}, {"dSec", &CBodyRecord::dSec},
    {"dGeoDist", &CBodyRecord::dGeoDist}, {"dGeoLat", &CBodyRecord::dGeoLat}, {"dGeoLon", &CBodyRecord::dGeoLon},
};
// The tables are split by member type because a Member entry fixes one type T. A member added to
// the record becomes reachable by path once it is listed in the table of its own type.
constexpr Member<CBodyRecord, int> kBodyInts[] = {
    {"nSign", &CBodyRecord::nSign}, {"nHouse", &CBodyRecord::nHouse}, {"nDeg", &CBodyRecord::nDeg},
    {"nMin", &CBodyRecord::nMin}, {"nNavSign", &CBodyRecord::nNavSign}, {"nNavHouse", &CBodyRecord::nNavHouse},
    {"nNakshatra", &CBodyRecord::nNakshatra}, {"nPada", &CBodyRecord::nPada},
    {"nKaraka", &CBodyRecord::nKaraka}, {"bRetro", &CBodyRecord::bRetro},
};
constexpr Member<ChartEntry, double> kEntryDoubles[] = {{"dLon", &ChartEntry::dLon}};
constexpr Member<ChartEntry, std::uint8_t> kEntryBytes[] = {
    {"nSign", &ChartEntry::nSign}, {"nHouse", &ChartEntry::nHouse}, {"nOrder", &ChartEntry::nOrder},
    {"nNakshatra", &ChartEntry::nNakshatra},
};
constexpr Member<chart::SpecialPoint, double> kPointDoubles[] = {
    {"dLon", &chart::SpecialPoint::dLon}, {"dSec", &chart::SpecialPoint::dSec},
};
constexpr Member<chart::SpecialPoint, std::uint8_t> kPointBytes[] = {
    {"nSign", &chart::SpecialPoint::nSign}, {"nHouse", &chart::SpecialPoint::nHouse},
    {"nDeg", &chart::SpecialPoint::nDeg}, {"nMin", &chart::SpecialPoint::nMin},
    {"nHouseFromMoon", &chart::SpecialPoint::nHouseFromMoon},
    {"nHouseFromSun", &chart::SpecialPoint::nHouseFromSun}, {"nNavSign", &chart::SpecialPoint::nNavSign},
    {"nNavHouse", &chart::SpecialPoint::nNavHouse}, {"nNakshatra", &chart::SpecialPoint::nNakshatra},
    {"nPada", &chart::SpecialPoint::nPada},
};
constexpr Member<chart::PlaceData, int> kPlaceInts[] = {{"nPlaceIndex", &chart::PlaceData::nPlaceIndex}};
constexpr Member<chart::PlaceData, std::uint8_t> kPlaceBytes[] = {
    {"nLatDeg", &chart::PlaceData::nLatDeg}, {"nLatMin", &chart::PlaceData::nLatMin},
    {"nLonDeg", &chart::PlaceData::nLonDeg}, {"nLonMin", &chart::PlaceData::nLonMin},
};
constexpr Member<chart::PlaceData, std::int8_t> kPlaceFlags[] = {
    {"bWest", &chart::PlaceData::bWest}, {"bSouth", &chart::PlaceData::bSouth},
};
constexpr Member<chart::PlaceData, float> kPlaceFloats[] = {{"fZone", &chart::PlaceData::fZone}};
constexpr Member<chart::MomentData, int> kMomentInts[] = {
    {"nYear", &chart::MomentData::nYear}, {"nMonth", &chart::MomentData::nMonth},
    {"nDay", &chart::MomentData::nDay}, {"nHour", &chart::MomentData::nHour},
    {"nMinute", &chart::MomentData::nMinute}, {"nSecond", &chart::MomentData::nSecond},
    {"nWeekday", &chart::MomentData::nWeekday}, {"nDst", &chart::MomentData::nDst},
    {"nLmt", &chart::MomentData::nLmt}, {"nEra", &chart::MomentData::nEra},
};
constexpr Member<chart::MomentData, double> kMomentDoubles[] = {
    {"dZone", &chart::MomentData::dZone}, {"dMjd", &chart::MomentData::dMjd},
};
constexpr Member<chart::SunTimes, double> kSunDoubles[] = {
    {"dSunrise", &chart::SunTimes::dSunrise}, {"dSunset", &chart::SunTimes::dSunset},
    {"dDayStart", &chart::SunTimes::dDayStart}, {"dSunLon", &chart::SunTimes::dSunLon},
};
constexpr Member<CQZDoc, int> kDocInts[] = {
    {"m_nChartNumber", &CQZDoc::m_nChartNumber}, {"m_nPersonType", &CQZDoc::m_nPersonType},
    {"m_nGender", &CQZDoc::m_nGender}, {"m_nAyanamsaType", &CQZDoc::m_nAyanamsaType},
    {"m_nYearType", &CQZDoc::m_nYearType}, {"m_bDayBirth", &CQZDoc::m_bDayBirth},
    {"m_bTransitDay", &CQZDoc::m_bTransitDay},
};
constexpr Member<CQZDoc, double> kDocDoubles[] = {
    {"m_dPeriodDays", &CQZDoc::m_dPeriodDays}, {"m_dAyanamsa", &CQZDoc::m_dAyanamsa},
    {"m_dYearLength", &CQZDoc::m_dYearLength},
};
constexpr Member<CQZDoc, std::int64_t> kDocStamps[] = {{"m_tCreated", &CQZDoc::m_tCreated}};
// Texts have a table of their own that Leaf is not used with, since PutNumber cannot write them.
// RecordWriter searches it directly and uses PutText.
constexpr Member<CQZDoc, std::string> kDocTexts[] = {
    {"m_strPlace", &CQZDoc::m_strPlace}, {"m_strSecondName", &CQZDoc::m_strSecondName},
    {"m_strName", &CQZDoc::m_strName}, {"m_strTransitName", &CQZDoc::m_strTransitName},
    {"m_strTransitPlace", &CQZDoc::m_strTransitPlace}, {"m_strNotes", &CQZDoc::m_strNotes},
};
// clang-format on

Writer EntryWriter(Path& path, int body, int k) {
    // The indexes are captured, not a pointer into a record, because the same writer is applied to
    // many records.
    const auto get = [body, k](const CQZDoc& d) -> const ChartEntry& { return d.m_bodies[body].aCharts[k]; };
    const std::string& name = path.Take();
    Writer w;
    // The || chain stops at the first table that knows the name and so has filled w.
    if (Leaf(path, name, kEntryDoubles, get, w) || Leaf(path, name, kEntryBytes, get, w)) return w;
    using Aspects = std::uint8_t(*)[chart::kAspectCount];
    using Bindus = std::uint8_t(*)[12];
    const auto aspects = [body, k](const CQZDoc& d) -> const std::uint8_t* {
        return d.m_bodies[body].aCharts[k].aAspect;
    };
    const auto bindus = [body, k](const CQZDoc& d) -> const std::uint8_t* {
        return d.m_bodies[body].aCharts[k].aBindu;
    };
    const auto reduced = [body, k](const CQZDoc& d) -> const std::uint8_t* {
        return d.m_bodies[body].aCharts[k].aBinduReduced;
    };
    if (ArrayLeaf(path, name, "aAspect", aspects, Aspects{}, w) ||
        ArrayLeaf(path, name, "aBindu", bindus, Bindus{}, w) ||
        ArrayLeaf(path, name, "aBinduReduced", reduced, Bindus{}, w))
        return w;
    // Unknown does not return, so no return statement is needed after it.
    path.Unknown();
}

Writer BodyWriter(Path& path) {
    // For m_bodies.2.aCharts.9.nSign this reads 2, the name taken next is aCharts, 9 is read
    // further down, and EntryWriter takes nSign. Each index is checked against its array's size as
    // it is read.
    const int body = path.Index(chart::kBodyCount);
    const auto get = [body](const CQZDoc& d) -> const CBodyRecord& { return d.m_bodies[body]; };
    const std::string& name = path.Take();
    Writer w;
    if (Leaf(path, name, kBodyDoubles, get, w) || Leaf(path, name, kBodyInts, get, w)) return w;
    const auto aspects = [body](const CQZDoc& d) -> const int* { return d.m_bodies[body].aAspect; };
    if (ArrayLeaf(path, name, "aAspect", aspects, static_cast<int(*)[chart::kAspectCount]>(nullptr), w))
        return w;
    // This is tried last because it consumes another index. Before it, a table that does not know
    // the name has taken nothing from the path.
    if (name == "aCharts") return EntryWriter(path, body, path.Index(chart::kChartCount));
    path.Unknown();
}

template <class S, class Get>
Writer StructWriter(Path& path, Get get) {
    // S is named by the caller and selects the tables at compile time. The other branches are
    // discarded, which is necessary because get returns one struct type and the member pointers of
    // another would not compile with it.
    const std::string& name = path.Take();
    Writer w;
    if constexpr (std::is_same_v<S, chart::PlaceData>) {
        if (Leaf(path, name, kPlaceInts, get, w) || Leaf(path, name, kPlaceBytes, get, w) ||
            Leaf(path, name, kPlaceFlags, get, w) || Leaf(path, name, kPlaceFloats, get, w))
            return w;
    } else if constexpr (std::is_same_v<S, chart::MomentData>) {
        if (Leaf(path, name, kMomentInts, get, w) || Leaf(path, name, kMomentDoubles, get, w)) return w;
    } else {
        if (Leaf(path, name, kSunDoubles, get, w)) return w;
    }
    path.Unknown();
}

Writer RecordWriter(const std::string& text) {
    Path path;
    path.text = text;
    std::size_t start = 0;
    // The condition is <= so that a trailing dot yields an empty last part, which then fails to
    // match, and an empty text yields one empty part. At the last part dot equals the size, start
    // becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        path.parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    const std::string name = path.Take();
    const auto doc = [](const CQZDoc& d) -> const CQZDoc& { return d; };
    Writer w;
    // Top-level members are tried first, then the names that lead into arrays and structs. Names
    // must match exactly, including case.
    if (Leaf(path, name, kDocInts, doc, w) || Leaf(path, name, kDocDoubles, doc, w) ||
        Leaf(path, name, kDocStamps, doc, w))
        return w;
    for (const auto& m : kDocTexts) {
        if (name != m.name) continue;
        path.End();
        const auto member = m.member;
        return [member](const CQZDoc& d, std::string& out) { PutText(out, d.*member); };
    }
    if (name == "m_bodies") return BodyWriter(path);
    if (name == "m_houses") {
        const int h = path.Index(chart::kHouseCount);
        // A tally path has five parts: m_houses, the house index, aTally, the chart index and the
        // byte index.
        if (path.Take() != "aTally") path.Unknown();
        const int k = path.Index(chart::kChartCount);
        const int b = path.Index(chart::kTallyBytes);
        path.End();
        return [h, k, b](const CQZDoc& d, std::string& out) {
            PutNumber(out, static_cast<long long>(d.m_houses[h].aTally[k][b]));
        };
    }
    if (name == "m_points") {
        const int p = path.Index(chart::kPointCount);
        const auto get = [p](const CQZDoc& d) -> const chart::SpecialPoint& { return d.m_points[p]; };
        const std::string& member = path.Take();
        if (Leaf(path, member, kPointDoubles, get, w) || Leaf(path, member, kPointBytes, get, w)) return w;
        path.Unknown();
    }
    if (name == "m_aKaraka") {
        const int i = path.Index(chart::kKarakaCount);
        path.End();
        return [i](const CQZDoc& d, std::string& out) {
            PutNumber(out, static_cast<long long>(d.m_aKaraka[i]));
        };
    }
    if (name == "m_natalPlace" || name == "m_transitPlace") {
        // The choice between natal and transit is captured as a flag, so both paths share one
        // writer type.
        const bool natal = name == "m_natalPlace";
        return StructWriter<chart::PlaceData>(path, [natal](const CQZDoc& d) -> const chart::PlaceData& {
            return natal ? d.m_natalPlace : d.m_transitPlace;
        });
    }
    if (name == "m_natal" || name == "m_transit") {
        const bool natal = name == "m_natal";
        return StructWriter<chart::MomentData>(path, [natal](const CQZDoc& d) -> const chart::MomentData& {
            return natal ? d.m_natal : d.m_transit;
        });
    }
    if (name == "m_natalSun" || name == "m_transitSun") {
        const bool natal = name == "m_natalSun";
        return StructWriter<chart::SunTimes>(path, [natal](const CQZDoc& d) -> const chart::SunTimes& {
            return natal ? d.m_natalSun : d.m_transitSun;
        });
    }
    path.Unknown();
}

// The Lagna and the twelve bodies, in the record's order, as the default columns name them.
constexpr const char* kBodyColumns[chart::kSpeedBodies] = {
    "lagna",  "sun",  "moon", "mars",   "mercury", "jupiter", "venus",
    "saturn", "rahu", "ketu", "uranus", "neptune", "pluto",
};

}  // namespace

std::vector<OutputColumn> DefaultColumns() {
    std::vector<OutputColumn> columns;
    columns.push_back({"name", RecordWriter("m_strName")});
    // clang-format off
    constexpr const char* kPerBody[][2] = {
        {"lon", "dLon"}, {"sign", "nSign"}, {"house", "nHouse"}, {"nakshatra", "nNakshatra"},
        {"pada", "nPada"}, {"navamsa", "nNavSign"}, {"retro", "bRetro"},
    };
    // clang-format on
    for (int b = 0; b < chart::kSpeedBodies; ++b) {
        // The columns are grouped by body. Body 1 with the suffix lon gives the header sun_lon,
        // written from the path m_bodies.1.dLon, so a mistyped member name here would show up as
        // an exception when the columns are built.
        for (const auto& [suffix, member] : kPerBody) {
            columns.push_back({std::string(kBodyColumns[b]) + "_" + suffix,
                               RecordWriter("m_bodies." + std::to_string(b) + "." + member)});
        }
    }
    columns.push_back({"ayanamsa", RecordWriter("m_dAyanamsa")});
    columns.push_back({"weekday", RecordWriter("m_natal.nWeekday")});
    columns.push_back({"sunrise", RecordWriter("m_natalSun.dSunrise")});
    columns.push_back({"sunset", RecordWriter("m_natalSun.dSunset")});
    // The dasa running at birth: its lord's body index, and the years of it left (of the chart's year).
    columns.push_back({"dasa_lord", [](const CQZDoc& d, std::string& out) {
                           // The period's lord is an index into kVimsottariLord, which turns it
                           // into a body index. These two columns are calculated from the record,
                           // so they have no record path.
                           PutNumber(out,
                                     static_cast<long long>(chart::kVimsottariLord[chart::Dasas(d)[0].lord]));
                       }});
    columns.push_back({"dasa_balance", [](const CQZDoc& d, std::string& out) {
                           const chart::DasaPeriod first = chart::Dasas(d)[0];
                           // The time left is in days and is divided by the chart's own year
                           // length: an end 3652.5 days after birth with a year of 365.25 days
                           // gives 10.
                           PutNumber(out, (first.end - d.m_natal.dMjd) / d.m_dYearLength);
                       }});
    return columns;
}

std::vector<OutputColumn> ParseColumns(std::string_view list) {
    const std::vector<OutputColumn> defaults = DefaultColumns();
    std::vector<OutputColumn> columns;
    std::size_t start = 0;
    // Empty names are not skipped: an empty item between two commas reaches RecordWriter and is
    // reported as unknown. Names are not trimmed either, so a blank after a comma makes the name
    // unknown.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name(list.substr(start, comma - start));
        start = comma + 1;
        // Default names are looked up before record paths. Columns keep the order of the list, and
        // a name may be repeated.
        const auto known = std::find_if(defaults.begin(), defaults.end(),
                                        [&](const OutputColumn& c) { return c.header == name; });
        columns.push_back(known != defaults.end() ? *known : OutputColumn{name, RecordWriter(name)});
    }
    return columns;
}

// ---- the driver --------------------------------------------------------------------------------------

namespace {

// The input's form, told by its first byte that is not blank: a brace for JSON lines, else CSV.
enum class InputFormat { Unknown, Csv, Jsonl };

// The longest row read: a longer one fails, and the reader goes on after its line.
constexpr std::size_t kMaxRecord = std::size_t{1} << 20;

// Records of the input: a CSV record (a line, or more where a quoted cell holds line breaks) or one
// JSON line, without its line end. Blank lines are skipped.
class RecordReader {
  public:
    explicit RecordReader(std::FILE* in) : in_(in), buf_(std::size_t{1} << 16) {}

    // False at the end of the input. tooLong: the record was longer than kMaxRecord and is left out.
    bool Next(std::string& record, bool& tooLong) {
        for (;;) {
            record.clear();
            tooLong = false;
            // The flag flips at each quote, so a doubled quote flips it twice and leaves the state
            // as it was. This is enough to find where the record ends; SplitCsvRecord does the
            // real parsing.
            bool quoted = false, any = false;
            for (;;) {
                if (pos_ == end_ && !Fill()) {
                    // With nothing read, this is the end of the input. Otherwise the last line
                    // lacks its line break and still counts as a record.
                    if (!any) return false;
                    break;
                }
                any = true;
                const char c = buf_[pos_++];
                ++consumed_;
                // The format is fixed once, by the first character that is not blank, and holds
                // for the rest of the input.
                if (format_ == InputFormat::Unknown && c != ' ' && c != '\t' && c != '\r' && c != '\n')
                    format_ = c == '{' ? InputFormat::Jsonl : InputFormat::Csv;
                // For an overlong record the next line break ends it even inside quotes. An
                // unclosed quote therefore swallows lines only until the limit is passed, and
                // reading resumes after that line.
                if (c == '\n' && (!quoted || tooLong)) break;
                // Quotes hold line breaks in CSV only; JSON strings have none.
                if (format_ == InputFormat::Csv && c == '"') quoted = !quoted;
                if (tooLong) continue;
                record += c;
                // A record of exactly 1048576 bytes is kept and one more byte drops it. The text
                // is cleared at once so that memory stays bounded while the rest of the line is
                // skipped.
                if (record.size() > kMaxRecord) {
                    tooLong = true;
                    record.clear();
                }
            }
            // Only the carriage return of the record's own line end is removed; those inside a
            // quoted cell stay.
            if (!record.empty() && record.back() == '\r') record.pop_back();
            // Blank records send the outer loop round again and are not counted, so row numbers
            // count records, not lines. An overlong record has been cleared and looks blank, hence
            // the separate test.
            if (tooLong || record.find_first_not_of(" \t") != std::string::npos) return true;
        }
    }
    long long Consumed() const { return consumed_; }
    bool Failed() const { return std::ferror(in_) != 0; }
    InputFormat Format() const { return format_; }

  private:
    bool Fill() {
        pos_ = 0;
        end_ = std::fread(buf_.data(), 1, buf_.size(), in_);
        // The mark is looked for in the first block only, since consumed_ is above zero
        // afterwards. Left in place, it would become part of the first column's name or hide the
        // brace that marks JSON lines.
        if (consumed_ == 0 && end_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) {
            pos_ = 3;  // a UTF-8 byte order mark
            // The skipped bytes count as consumed, so the total agrees with the file's size.
            consumed_ = 3;
        }
        return end_ > pos_;
    }
    std::FILE* in_;
    std::vector<char> buf_;
    std::size_t pos_ = 0, end_ = 0;
    long long consumed_ = 0;
    InputFormat format_ = InputFormat::Unknown;
};

struct Row {
    std::string record;
    bool tooLong = false;
    long long number = 0;
    std::string out;    // the row's output, with its line end
    // An empty error means success: the writing thread counts and reports a row as failed exactly
    // when this is not empty, so a failure must always carry a message.
    std::string error;  // the message of a failed row
};

// What every worker shares: the columns, the new chart the rows start from, the format.
struct RowContext {
    const InputColumns* input;
    InputFormat inputFormat;
    const BatchSettings* settings;
    const CQZDoc* base;
};

void FailedRow(const RowContext& c, Row& row, const std::string& message) {
    row.error = message;
    // Anything already put into out is discarded, so a failed row never leaves part of a normal
    // one.
    row.out.clear();
    if (c.settings->format == BatchFormat::Jsonl) {
        row.out = "{\"row\": ";
        PutNumber(row.out, row.number);
        row.out += ", \"failed\": " + JsonQuote(message) + "}\n";
        return;
    }
    PutNumber(row.out, row.number);
    row.out += ",failed";
    // One comma per column keeps the cell count equal to that of an ok row: with two columns, row
    // 5 becomes 5,failed,, and its cells are empty.
    row.out.append(c.settings->columns.size(), ',');
    row.out += '\n';
}

// A worker's view of the world atlas for the city fields, opened the first time a row names a city.
class WorkerAtlas {
  public:
    const chart::AtlasLookup& Lookup(const chart::FieldValues& values) {
        // The city may be given for the natal or the transit side, and either one is reason to
        // open the atlas.
        const bool city = values.Get<std::string>(chart::FieldId::City) ||
                          values.Get<std::string>(chart::FieldId::City, chart::Side::Transit);
        if (city && !tried_) {
            // Set before the attempt, so that an atlas that fails to open is not tried again for
            // each later row; those rows get the stored message.
            tried_ = true;
            places::AtlasError error;
            atlas_ = places::Atlas::Open(places::AtlasPath(), &error);
            if (!atlas_) unavailable_ = "cannot open the atlas \"" + error.path + "\": " + error.message;
            // This replaces a lookup built earlier without an atlas, when this worker's first rows
            // named no city.
            lookup_.emplace(atlas_.get(), unavailable_);
        }
        // Rows without a city still need a lookup object to pass on; it gets a null atlas and does
        // not cost opening the file.
        if (!lookup_) lookup_.emplace(nullptr, unavailable_);
        return *lookup_;
    }

  private:
    bool tried_ = false;
    // Declared before lookup_, which is given a raw pointer to it: members are destroyed in
    // reverse order, so the lookup goes first.
    std::unique_ptr<places::Atlas> atlas_;
    std::string unavailable_ = "the world atlas is not open";
    std::optional<places::FieldLookup> lookup_;
};

// The row's chart into doc, its fields applied (values keeps them); false (and the row failed) for a
// bad row.
bool PrepareRow(const RowContext& c, Row& row, CQZDoc& doc, chart::FieldValues& values, WorkerAtlas& atlas) {
    if (row.tooLong) {
        FailedRow(c, row, "longer than " + std::to_string(kMaxRecord) + " bytes");
        return false;
    }
    try {
        // The values object is reused between rows, so it is reset first; otherwise an exception
        // during parsing would leave the previous row's fields in it.
        values = chart::FieldValues();
        if (c.inputFormat == InputFormat::Csv) {
            const std::optional<std::vector<std::string>> cells = SplitCsvRecord(row.record);
            if (!cells) throw chart::FieldError("a quote is not closed");
            values = c.input->CsvRow(*cells);
        } else {
            values = InputColumns::JsonLine(row.record);
        }
        // The choices are checked after parsing and before the record is touched, so a row refused
        // here costs no atlas lookup.
        CheckFieldChoices(values);
        // The new chart's inputs; the derived members the computation overwrites stay where they are.
        doc.AssignInputs(*c.base);
        try {
            // The notes on fields that win over the atlas's are the command line's; a row has none.
            chart::ApplyFields(values, doc, &atlas.Lookup(values));
        } catch (const chart::FieldError& e) {
            throw chart::FieldError("--" + e.Field() + ": " + e.what());
        }
    } catch (const chart::FieldError& e) {
        // Errors in a row's content are turned into its output here and go no further, so one bad
        // row does not stop the batch.
        FailedRow(c, row, e.what());
        return false;
    } catch (const UsageError& e) {
        FailedRow(c, row, e.what());
        return false;
    }
    return true;
}

// The output of a row whose chart is computed.
void WriteRow(const RowContext& c, Row& row, const CQZDoc& doc) {
    // Row objects are reused from block to block, so an error left from an earlier row has to be
    // cleared or this one would be reported as failed.
    row.error.clear();
    row.out.clear();
    if (c.settings->format == BatchFormat::Jsonl) {
        row.out = ChartJson(doc, true);
        return;
    }
    PutNumber(row.out, row.number);
    row.out += ",ok";
    // Each cell is preceded by its comma, which gives the same count as in FailedRow and in the
    // header: the row number, the status and one cell per column.
    for (const OutputColumn& col : c.settings->columns) {
        row.out += ',';
        col.write(doc, row.out);
    }
    row.out += '\n';
}

// A few rows at once: their charts are computed side by side.
constexpr std::size_t kRowsAtOnce = 4;

// What a worker keeps from row to row: its records, the rows' fields and its view of the atlas.
struct WorkerState {
    CQZDoc docs[kRowsAtOnce];
    chart::FieldValues values[kRowsAtOnce];
    WorkerAtlas atlas;
};

void ComputeRows(const RowContext& c, Row* rows, std::size_t count, WorkerState& w) {
    CQZDoc* ready[kRowsAtOnce];
    Row* readyRows[kRowsAtOnce];
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A failed row does not advance n, so the next row takes over its record. If the second of
        // four rows fails, docs 0, 1 and 2 hold rows 0, 2 and 3, and readyRows leads back from the
        // one to the other.
        if (!PrepareRow(c, rows[i], w.docs[n], w.values[n], w.atlas)) continue;
        ready[n] = &w.docs[n];
        readyRows[n++] = &rows[i];
    }
    // The records are passed without gaps, and the failed rows are left out. When every row of the
    // group failed, the span is empty.
    chart::ComputeCharts(std::span<CQZDoc* const>(ready, n));
    for (std::size_t i = 0; i < n; ++i) {
        try {
            // This step comes after the computation and can still refuse a row. Its values line up
            // with the records because PrepareRow filled both at the same index n.
            ApplySolarReturnField(w.values[i], *ready[i]);
        } catch (const UsageError& e) {
            FailedRow(c, *readyRows[i], e.what());
            continue;
        }
        WriteRow(c, *readyRows[i], *ready[i]);
    }
}

// Workers that compute the rows of one block at a time; Start hands them a block, Wait returns when
// every row of it is done.
class Workers {
  public:
    Workers(int count, const RowContext& context) : context_(context) {
        // The threads start in the constructor's body, after all members are initialised,
        // including the lock and conditions declared below threads_.
        for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Loop(); });
    }
    ~Workers() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            // The flag is set under the lock so that a worker between testing its condition and
            // going to sleep cannot miss the wake-up. A worker busy with a block finishes it
            // before it sees the flag.
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void Start(std::vector<Row>& rows, std::size_t count) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            rows_ = &rows;
            count_ = count;
            // The counter is reset here, so Start may be called again only after Wait has
            // returned. A worker still drawing from the old block would otherwise take rows of the
            // new one under the old count.
            next_ = 0;
            // Workers are counted, not rows: the block is done when every worker has found the
            // counter used up, even one that got no rows at all.
            pending_ = threads_.size();
            ++generation_;
        }
        wake_.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> hold(lock_);
        // The predicate covers a block that finished before Wait was called, and before the first
        // Start it is true at once.
        done_.wait(hold, [this] { return pending_ == 0; });
    }

  private:
    void Loop() {
        // Each worker's own records, reused row after row (on the heap: some 140 KB).
        const std::unique_ptr<WorkerState> state = std::make_unique<WorkerState>();
        std::uint64_t seen = 0;
        for (;;) {
            std::vector<Row>* rows;
            std::size_t count;
            {
                std::unique_lock<std::mutex> hold(lock_);
                // Comparing generations lets a worker handle each block once: a spurious wake-up
                // or an early return to this point finds the same number and sleeps on.
                wake_.wait(hold, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                // The block's address and size are copied under the lock. The rows are then worked
                // on without it, because the shared counter gives each worker separate ones: with
                // a count of 10 the starts are 0, 4 and 8, the last group holds 2 rows, and 12
                // ends the loop.
                rows = rows_;
                count = count_;
            }
            // Rows are taken a few at a time: their charts side by side, and fewer trips to the shared
            // counter.
            for (std::size_t i; (i = next_.fetch_add(kRowsAtOnce)) < count;)
                ComputeRows(context_, rows->data() + i, std::min(kRowsAtOnce, count - i), *state);
            {
                const std::lock_guard<std::mutex> hold(lock_);
                // The last worker to finish wakes the waiting thread. Passing through the lock
                // also makes the rows written by all workers visible to the thread that returns
                // from Wait.
                if (--pending_ == 0) done_.notify_one();
            }
        }
    }

    // Held by reference, so the context, and the settings and record it points to, must outlive
    // the workers.
    const RowContext& context_;
    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::vector<Row>* rows_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t pending_ = 0;
    std::uint64_t generation_ = 0;
    bool stop_ = false;
};

class Progress {
  public:
    Progress(bool shown, long long totalBytes) : shown_(shown), total_(totalBytes) {}
    void Update(std::FILE* err, long long rows, long long consumed, bool last) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        // The line is redrawn at most four times a second, however fast blocks arrive. The last
        // update is exempt so that the final count is shown.
        if (!last && now - lastShown_ < std::chrono::milliseconds(250)) return;
        lastShown_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0.0 ? rows / seconds : 0.0;
        char line[160];
        int n = std::snprintf(line, sizeof line, "\rqzchart: batch: %lld rows, %.0f rows/s", rows, rate);
        // The estimate assumes that the remaining bytes take as long as those read so far: 10
        // seconds for 25 of 100 MB leaves 30 seconds. Without a known total it is omitted.
        if (total_ > 0 && consumed > 0 && !last) {
            const double left =
                seconds * static_cast<double>(total_ - consumed) / static_cast<double>(consumed);
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), ", %.0f s left", left);
        }
        // The leading carriage return goes back to the start of the line and the escape sequence
        // erases what a longer earlier text left behind. Only the last update ends the line.
        std::fprintf(err, "%s\x1b[K%s", line, last ? "\n" : "");
        std::fflush(err);
        dirty_ = !last;
    }
    // Before an error line: the progress line is cleared so the message stands on a line of its own.
    void Clear(std::FILE* err) {
        if (dirty_) std::fputs("\r\x1b[K", err);
        dirty_ = false;
    }

  private:
    bool shown_;
    long long total_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), lastShown_ = start_;
};

}  // namespace

BatchOutcome RunBatchStreams(std::FILE* in, std::FILE* out, std::FILE* err, const BatchSettings& settings) {
    BatchOutcome outcome;
    RecordReader reader(in);
    std::string first;
    bool tooLong = false;
    // The first record: a JSON line, or the CSV input's header.
    InputColumns input;
    std::vector<Row> carried;
    // The first record is read here, before the threads exist, because its content settles the
    // format. With empty input there are no rows, and the batch ends normally.
    if (reader.Next(first, tooLong)) {
        if (reader.Format() == InputFormat::Jsonl) {
            // A JSON line is already a row, so it is kept for the first block to take. A CSV
            // header is consumed here and gets no row number.
            carried.push_back(Row{first, tooLong, 0, {}, {}});
        } else {
            if (tooLong)
                throw BatchUsageError(chart::Args(QZ_TR("qzchart", "the header is longer than %1 bytes"),
                                                  {std::to_string(kMaxRecord)}));
            const std::optional<std::vector<std::string>> names = SplitCsvRecord(first);
            if (!names) throw BatchUsageError(QZ_TR("qzchart", "the header has a quote that is not closed"));
            input = InputColumns::FromHeader(*names);
        }
    }

    if (settings.format == BatchFormat::Csv && settings.header) {
        std::string header = "row,status";
        for (const OutputColumn& c : settings.columns) {
            header += ',';
            // The name goes to code page 1251 because PutText expects that and converts it back to
            // UTF-8; going through it gives the header the same quoting as the cells.
            PutText(header, chart::Utf8ToCp1251(c.header));
        }
        header += '\n';
        if (std::fputs(header.c_str(), out) < 0) outcome.writeError = true;
    }

    // A row's message is part of the output (its "failed" cell): English whatever the user's language,
    // like every other byte of it. Set before the workers start, which only read the translator.
    const chart::EnglishTexts english;
    CQZDoc base;
    base.NewInputAt(settings.now);
    const InputFormat inputFormat = reader.Format();
    // The context, the settings, the base record and the blocks are all declared before the
    // workers, so the workers are joined and destroyed first, also when an exception leaves this
    // function.
    const RowContext context{&input, inputFormat, &settings, &base};
    const int threads = std::max(1, settings.threads);
    // Rows per block: enough for every worker to stay busy between two hand-overs, and few enough that
    // two blocks of JSON records (some 160 KB each) stay within tens of megabytes.
    const std::size_t blockRows =
        static_cast<std::size_t>(threads) * (settings.format == BatchFormat::Jsonl ? 8 : 256);
    std::vector<Row> blocks[2];
    std::size_t counts[2] = {0, 0};
    long long nextNumber = settings.firstRow;

    const auto read = [&](int b) {
        std::vector<Row>& rows = blocks[b];
        // The rows are allocated when a block is first filled and kept after that, so their
        // strings can reuse their memory.
        if (rows.size() < blockRows) rows.resize(blockRows);
        std::size_t n = 0;
        // The carried row enters the first block and takes the first number. It always fits, since
        // a block has at least 8 rows.
        for (Row& r : carried) {
            rows[n].record = std::move(r.record);
            rows[n].tooLong = r.tooLong;
            rows[n++].number = nextNumber++;
        }
        carried.clear();
        while (n < blockRows && reader.Next(rows[n].record, rows[n].tooLong)) rows[n++].number = nextNumber++;
        // The last block is usually not full, and rows beyond the count still hold data of an
        // earlier block, so the workers and write go by this count and not by the vector's size.
        counts[b] = n;
        return n > 0;
    };
    Progress progress(settings.progress, settings.inputBytes);
    const auto write = [&](int b) {
        for (std::size_t i = 0; i < counts[b]; ++i) {
            const Row& r = blocks[b][i];
            // Errors go to the error stream in row order too, because this runs on the reading
            // thread and not in the workers.
            if (!r.error.empty()) {
                ++outcome.failed;
                progress.Clear(err);
                std::fprintf(err, "qzchart: batch: row %lld: %s\n", r.number, r.error.c_str());
            }
            // A write failure is remembered and the loop goes on; the caller decides what becomes
            // of the output.
            if (std::fwrite(r.out.data(), 1, r.out.size(), out) != r.out.size()) outcome.writeError = true;
        }
        outcome.rows += static_cast<long long>(counts[b]);
        progress.Update(err, outcome.rows, reader.Consumed(), false);
    };

    Workers workers(threads, context);
    int current = 0;
    // Each pass below reads the other block while the workers compute the current one, waits,
    // starts the other and writes the current one. With blocks A, B and C, C is read into A's
    // place, which is free because A was written in the pass before.
    bool more = read(current);
    if (more) workers.Start(blocks[current], counts[current]);
    while (more) {
        const int next = 1 - current;
        const bool nextMore = read(next);
        // The wait must come before Start, which resets the shared counter, and before write,
        // which reads the rows the workers fill in.
        workers.Wait();
        if (nextMore) workers.Start(blocks[next], counts[next]);
        write(current);
        more = nextMore;
        current = next;
    }
    progress.Update(err, outcome.rows, reader.Consumed(), true);
    // A read error ends the records just as the end of the input does, so it has to be asked for
    // separately.
    outcome.readError = reader.Failed();
    // Buffered output may fail only when it is flushed. For standard output this is where such an
    // error shows, since RunBatch does not close that stream.
    if (std::fflush(out) != 0) outcome.writeError = true;
    return outcome;
}

int RunBatch(const CommandLine& cl) {
    std::FILE* in = stdin;
    if (cl.file != "-") {
        in = std::fopen(cl.file.c_str(), "rb");
        if (in == nullptr)
            return Fail(kExitFile, chart::Args(QZ_TR("qzchart", "batch: cannot read %1: %2"),
                                               {cl.file, std::strerror(errno)}));
    }
    BatchSettings settings;
    settings.format = cl.batchFormat;
    try {
        settings.columns = cl.columns.empty() ? DefaultColumns() : ParseColumns(cl.columns);
    } catch (const BatchUsageError& e) {
        return Fail(kExitUsage, std::string("batch: ") + e.what());
    }
    settings.threads =
        cl.threads > 0 ? cl.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Rows are numbered as in the whole input: chunk 3 with 1000 rows per chunk starts at 2001. No
    // input is skipped for this; only the numbering is shifted.
    settings.firstRow = cl.chunkRows > 0 ? (cl.chunk - 1) * cl.chunkRows + 1 : 1;
    // Only the first chunk writes the header, so the chunks' outputs can be joined end to end.
    settings.header = cl.chunk == 1;
    settings.now = std::time(nullptr);
    // The progress line redraws itself with control sequences, which would clutter an error stream
    // sent to a file or a pipe.
    settings.progress = ::isatty(STDERR_FILENO) != 0;
    struct stat st {};
    // Only a regular file has a size that tells how much input is to come.
    if (::fstat(::fileno(in), &st) == 0 && S_ISREG(st.st_mode)) settings.inputBytes = st.st_size;

    // A file is written beside its place and renamed into it once complete: a batch that stops half way
    // leaves no half output behind. A device or FIFO (/dev/null, /dev/stdout) is written through: renamed
    // over, it would be replaced by a plain file.
    std::FILE* out = stdout;
    std::string temporary;
    chart::StreamTarget place;
    if (cl.output != "-") {
        std::string why;
        if (!chart::ResolveStreamTarget(cl.output, place, why)) {
            if (in != stdin) std::fclose(in);
            return Fail(kExitFile,
                        chart::Args(QZ_TR("qzchart", "batch: cannot write %1: %2"), {cl.output, why}));
        }
        // The temporary file stands in the same directory so that the rename stays within one file
        // system. The process id keeps two batches running at once with the same output apart.
        if (!place.through) temporary = place.path.string() + ".part-" + std::to_string(::getpid());
        out = std::fopen(place.through ? place.path.c_str() : temporary.c_str(), "wb");
        if (out == nullptr) {
            if (in != stdin) std::fclose(in);
            return Fail(kExitFile, chart::Args(QZ_TR("qzchart", "batch: cannot write %1: %2"),
                                               {cl.output, std::strerror(errno)}));
        }
        // The new file keeps the old one's mode.
        if (place.exists && !place.through) ::fchmod(::fileno(out), static_cast<mode_t>(place.mode));
    } else {
        // The buffer is static because standard output goes on using it after this function
        // returns, until the program exits. It must be set before anything is written to the
        // stream.
        static char buffer[1 << 20];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    }

    BatchOutcome outcome;
    int status = 0;
    try {
        outcome = RunBatchStreams(in, out, stderr, settings);
    } catch (const BatchUsageError& e) {
        // The status is kept instead of returned at once, so that both files are closed and the
        // temporary one is removed below.
        status = Fail(kExitUsage, std::string("batch: ") + e.what());
    }
    if (in != stdin) std::fclose(in);
    if (out != stdout) {
        // Closing flushes what is left and can fail on a full disk, so it comes before the
        // decision to rename.
        if (std::fclose(out) != 0) outcome.writeError = true;
        std::error_code ec;
        if (!place.through) {
            // Failed rows do not count here: the output is complete with their failed lines and
            // takes its place, though the exit status still reports them.
            if (status == 0 && !outcome.writeError && !outcome.readError) {
                // The rename replaces an existing file of that name in one step, so a reader sees
                // either the old content or the whole new one.
                std::filesystem::rename(temporary, place.path, ec);
                if (ec) outcome.writeError = true;
            }
            // The conditions are tested again because a failed rename has just set writeError, and
            // then the temporary file has to go as well.
            if (status != 0 || outcome.writeError || outcome.readError)
                std::filesystem::remove(temporary, ec);
        }
    }
    // One message is given, for the most serious cause: a usage error first, then reading, then
    // writing, and failed rows last.
    if (status != 0) return status;
    if (outcome.readError)
        return Fail(kExitFile, chart::Args(QZ_TR("qzchart", "batch: cannot read %1"), {cl.file}));
    if (outcome.writeError)
        return Fail(kExitFile, chart::Args(QZ_TR("qzchart", "batch: cannot write %1"), {cl.output}));
    if (outcome.failed > 0) {
        // The count picks the plural form only, so that a count beyond int is still shown whole: one with
        // the same last two digits picks the same form in English and Russian.
        const int form = static_cast<int>(outcome.rows <= INT_MAX ? outcome.rows : 100 + outcome.rows % 100);
        // With 3000000021 rows the form is 100 + 21 = 121, which takes the same plural as the full
        // number, while the text shows the full count.
        return Fail(kExitFile, chart::Args(QZ_TR_N("qzchart", "batch: %1 of %2 row(s) failed", nullptr, form),
                                           {std::to_string(outcome.failed), std::to_string(outcome.rows)}));
    }
    return 0;
}

}  // namespace qz::cli
