// Offsets from the system's zoneinfo files. date/tz reads the files' transitions; past the last one
// (2037 in Debian's files, earlier in "slim" ones) it keeps the last offset, so there the zone's rule
// string at the end of the file (POSIX TZ form) is evaluated here. The files mark summer time only as a
// flag, so the standard part is taken from the nearest periods of standard time.
#include "places/zones.h"

#include <date/julian.h>
#include <date/tz.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

namespace qz::places {

namespace {

using std::chrono::seconds;
using Seconds = std::int64_t;  // seconds since 1970-01-01 00:00, universal or local

constexpr int kMinYear = -10000;
constexpr int kMaxYear = 10000;

// The chart's calendar: Julian through 4 October 1582, Gregorian after.
bool IsJulianDate(int year, int month, int day) {
    return year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day <= 4)));
}

std::optional<date::sys_days> ToDays(int year, int month, int day) {
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1) return std::nullopt;
    if (IsJulianDate(year, month, day)) {
        const julian::year_month_day ymd{julian::year{year}, julian::month{static_cast<unsigned>(month)},
                                         julian::day{static_cast<unsigned>(day)}};
        if (!ymd.ok()) return std::nullopt;
        return date::sys_days(ymd);
    }
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return std::nullopt;
    return date::sys_days(ymd);
}

LocalTime FromSeconds(Seconds s) {
    const auto days = date::floor<date::days>(date::sys_seconds(seconds(s)));
    const Seconds rest = s - std::chrono::duration_cast<seconds>(days.time_since_epoch()).count();
    LocalTime t;
    const date::sys_days firstGregorian = date::sys_days(date::year{1582} / 10 / 15);
    if (days < firstGregorian) {
        const julian::year_month_day ymd{days};
        t.year = static_cast<int>(ymd.year());
        t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    } else {
        const date::year_month_day ymd{days};
        t.year = static_cast<int>(ymd.year());
        t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    }
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

Seconds DaysToSeconds(date::sys_days d) {
    return std::chrono::duration_cast<seconds>(d.time_since_epoch()).count();
}

// A stretch of constant offset as the database states it.
struct Period {
    int offset = 0;
    bool isDst = false;
    std::string abbrev;
};

// Splits the offset of `current` into standard time and save, given the periods before it (nearest
// first) and after it. Summer time saves against the nearest standard time before it, or after it
// when that gives none (a zone that changed its standard time as summer time began). A zone whose
// database marks winter as "summer time" with a negative save (Ireland, Namibia, Morocco in Ramadan)
// is read the conventional way: the lower offset is standard and the higher one is summer time.
ZoneOffset Split(const Period& current, const std::vector<Period>& before, const std::vector<Period>& after) {
    ZoneOffset z;
    z.totalSeconds = current.offset;
    z.abbreviation = current.abbrev;
    z.lmt = current.abbrev == "LMT";
    z.standardSeconds = current.offset;
    auto firstStandard = [](const std::vector<Period>& periods) -> const Period* {
        for (const Period& p : periods)
            if (!p.isDst) return &p;
        return nullptr;
    };
    if (current.isDst) {
        for (const Period* p : {firstStandard(before), firstStandard(after)}) {
            if (p && current.offset > p->offset) {
                z.standardSeconds = p->offset;
                break;
            }
        }
    } else {
        for (const auto* list : {&before, &after}) {
            if (!list->empty() && list->front().isDst && list->front().offset < current.offset) {
                z.standardSeconds = list->front().offset;
                break;
            }
        }
    }
    z.saveSeconds = z.totalSeconds - z.standardSeconds;
    z.dst = z.saveSeconds > 0;
    return z;
}

// ---- The zone's rule string: "EST5EDT,M3.2.0,M11.1.0", "<+0330>-3:30", "IST-1GMT0,M10.5.0,M3.5.0/1".

struct RuleDate {
    char kind = 'M';  // 'J': day 1..365 without 29 February; 'D': day 0..365; 'M': month, week, weekday
    int n = 0, month = 0, week = 0, weekday = 0;
    Seconds time = 7200;  // local time of the change
};

struct PosixRule {
    std::string stdName, dstName;
    int stdOffset = 0, dstOffset = 0;  // seconds east
    bool hasDst = false;
    RuleDate start, end;
};

class RuleParser {
  public:
    explicit RuleParser(std::string_view s) : s_(s) {}

    std::optional<PosixRule> Parse() {
        PosixRule r;
        if (!Name(r.stdName)) return std::nullopt;
        Seconds west = 0;
        if (!Time(west)) return std::nullopt;
        r.stdOffset = static_cast<int>(-west);
        if (AtEnd()) return r;
        if (!Name(r.dstName)) return std::nullopt;
        r.hasDst = true;
        r.dstOffset = r.stdOffset + 3600;
        if (!AtEnd() && Peek() != ',') {
            if (!Time(west)) return std::nullopt;
            r.dstOffset = static_cast<int>(-west);
        }
        // Without dates the rule of the United States is meant; the files always give them.
        if (AtEnd() || Peek() != ',') return std::nullopt;
        ++i_;
        if (!Date(r.start) || AtEnd() || Peek() != ',') return std::nullopt;
        ++i_;
        if (!Date(r.end) || !AtEnd()) return std::nullopt;
        return r;
    }

  private:
    bool AtEnd() const { return i_ >= s_.size(); }
    char Peek() const { return s_[i_]; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    bool Name(std::string& out) {
        if (AtEnd()) return false;
        if (Peek() == '<') {
            const size_t close = s_.find('>', i_);
            if (close == std::string_view::npos) return false;
            out = std::string(s_.substr(i_ + 1, close - i_ - 1));
            i_ = close + 1;
        } else {
            const size_t b = i_;
            while (!AtEnd() && ((Peek() | 0x20) >= 'a' && (Peek() | 0x20) <= 'z')) ++i_;
            out = std::string(s_.substr(b, i_ - b));
        }
        return !out.empty();
    }
    bool Number(int& out, int maxDigits) {
        int digits = 0;
        out = 0;
        while (!AtEnd() && IsDigit(Peek()) && digits < maxDigits) {
            out = out * 10 + (Peek() - '0');
            ++i_;
            ++digits;
        }
        return digits > 0;
    }
    // [+-]hh[:mm[:ss]]; hours up to 167 as the version 3 files allow.
    bool Time(Seconds& out) {
        int sign = 1;
        if (!AtEnd() && (Peek() == '+' || Peek() == '-')) {
            sign = Peek() == '-' ? -1 : 1;
            ++i_;
        }
        int h = 0, m = 0, sec = 0;
        if (!Number(h, 3) || h > 167) return false;
        if (!AtEnd() && Peek() == ':') {
            ++i_;
            if (!Number(m, 2) || m > 59) return false;
            if (!AtEnd() && Peek() == ':') {
                ++i_;
                if (!Number(sec, 2) || sec > 59) return false;
            }
        }
        out = sign * (h * 3600 + m * 60 + sec);
        return true;
    }
    bool Date(RuleDate& d) {
        if (AtEnd()) return false;
        if (Peek() == 'J') {
            ++i_;
            d.kind = 'J';
            if (!Number(d.n, 3) || d.n < 1 || d.n > 365) return false;
        } else if (Peek() == 'M') {
            ++i_;
            d.kind = 'M';
            if (!Number(d.month, 2) || d.month < 1 || d.month > 12) return false;
            if (AtEnd() || Peek() != '.') return false;
            ++i_;
            if (!Number(d.week, 1) || d.week < 1 || d.week > 5) return false;
            if (AtEnd() || Peek() != '.') return false;
            ++i_;
            if (!Number(d.weekday, 1) || d.weekday > 6) return false;
        } else {
            d.kind = 'D';
            if (!Number(d.n, 3) || d.n > 365) return false;
        }
        if (!AtEnd() && Peek() == '/') {
            ++i_;
            if (!Time(d.time)) return false;
        }
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
};

// The local moment (seconds) of a rule date in a Gregorian year.
Seconds RuleMoment(const RuleDate& d, int year) {
    using namespace date;
    sys_days day;
    if (d.kind == 'J') {
        day = sys_days(date::year{year} / January / 1) + days(d.n - 1);
        if (date::year{year}.is_leap() && d.n >= 60) day += days(1);
    } else if (d.kind == 'D') {
        day = sys_days(date::year{year} / January / 1) + days(d.n);
    } else {
        const auto wd = weekday{static_cast<unsigned>(d.weekday)};
        if (d.week == 5)
            day = sys_days(date::year{year} / month{static_cast<unsigned>(d.month)} / wd[last]);
        else
            day = sys_days(date::year{year} / month{static_cast<unsigned>(d.month)} /
                           wd[static_cast<unsigned>(d.week)]);
    }
    return DaysToSeconds(day) + d.time;
}

struct Change {
    Seconds at;  // universal time
    bool toDst;
};

// The rule's changes in universal time for the years around `year`, in order.
std::vector<Change> RuleChanges(const PosixRule& r, int year) {
    std::vector<Change> changes;
    for (int y = year - 1; y <= year + 1; ++y) {
        // The start is read on standard time, the end on summer time.
        changes.push_back({RuleMoment(r.start, y) - r.stdOffset, true});
        changes.push_back({RuleMoment(r.end, y) - r.dstOffset, false});
    }
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
    return changes;
}

bool RuleIsDst(const std::vector<Change>& changes, Seconds utc) {
    bool dst = !changes.front().toDst;
    for (const Change& c : changes) {
        if (c.at > utc) break;
        dst = c.toDst;
    }
    return dst;
}

// What the database knows of a zone beyond date/tz: where its explicit transitions end, and its rule.
struct ZoneExtra {
    Seconds ruleFrom = 0;  // universal time from which the rule applies
    std::optional<PosixRule> rule;
};

std::optional<PosixRule> ReadRule(const std::string& zone) {
    // The name was found in the database, which lists only files under the folder.
    std::ifstream in("/usr/share/zoneinfo/" + zone, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string data = buf.str();
    if (data.size() < 6 || data.compare(0, 4, "TZif") != 0 || data[4] < '2' || data.back() != '\n')
        return std::nullopt;
    const size_t open = data.rfind('\n', data.size() - 2);
    if (open == std::string::npos) return std::nullopt;
    const std::string_view footer(data.data() + open + 1, data.size() - open - 2);
    return RuleParser(footer).Parse();
}

const ZoneExtra& Extra(const date::time_zone* tz) {
    static std::mutex mutex;
    static std::map<const date::time_zone*, ZoneExtra> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(tz);
    if (it != cache.end()) return it->second;
    ZoneExtra extra;
    const auto far = date::sys_days(date::year{kMaxYear} / 1 / 1);
    extra.ruleFrom = std::chrono::duration_cast<seconds>(tz->get_info(far).begin.time_since_epoch()).count();
    std::optional<PosixRule> rule = ReadRule(std::string(tz->name()));
    if (rule && rule->hasDst) extra.rule = rule;
    return cache.emplace(tz, std::move(extra)).first->second;
}

Period ToPeriod(const date::sys_info& info) {
    return Period{static_cast<int>(info.offset.count()), info.save != std::chrono::minutes(0), info.abbrev};
}

// The offset of a date/tz period, its standard part found among up to a dozen periods either side.
ZoneOffset FromInfo(const date::time_zone* tz, const date::sys_info& info) {
    constexpr int kReach = 12;
    const auto earliest = date::sys_days(date::year{-30000} / 1 / 1);
    const auto latest = date::sys_days(date::year{30000} / 1 / 1);
    std::vector<Period> before, after;
    date::sys_info p = info;
    // Split needs the adjacent period and the nearest standard one on each side.
    for (int i = 0; i < kReach && p.begin > earliest; ++i) {
        p = tz->get_info(p.begin - seconds(1));
        before.push_back(ToPeriod(p));
        if (!before.back().isDst) break;
    }
    p = info;
    for (int i = 0; i < kReach && p.end < latest; ++i) {
        p = tz->get_info(p.end);
        after.push_back(ToPeriod(p));
        if (!after.back().isDst) break;
    }
    return Split(ToPeriod(info), before, after);
}

ZoneOffset FromRule(const PosixRule& r, bool dst) {
    const Period standard{r.stdOffset, false, r.stdName};
    const Period summer{r.dstOffset, true, r.dstName};
    return dst ? Split(summer, {standard}, {standard}) : Split(standard, {summer}, {summer});
}

std::string Hms(const LocalTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

void Describe(OffsetResult& r) {
    if (r.status == OffsetResult::Status::gap) {
        r.message = "the clocks went from " + Hms(r.before) + " straight to " + Hms(r.after) +
                    ": this reading did not exist";
    } else if (r.status == OffsetResult::Status::ambiguous) {
        r.message = "this reading happened twice: first on " + r.offset.abbreviation + ", then on " +
                    r.later.abbreviation;
    }
}

OffsetResult FromRuleAt(const PosixRule& rule, Seconds local, int year) {
    const std::vector<Change> changes = RuleChanges(rule, year);
    const Seconds asStd = local - rule.stdOffset, asDst = local - rule.dstOffset;
    const bool stdValid = !RuleIsDst(changes, asStd), dstValid = RuleIsDst(changes, asDst);
    OffsetResult r;
    if (stdValid && dstValid) {
        r.status = OffsetResult::Status::ambiguous;
        const bool dstFirst = asDst < asStd;
        r.offset = FromRule(rule, dstFirst);
        r.later = FromRule(rule, !dstFirst);
    } else if (stdValid || dstValid) {
        r.status = OffsetResult::Status::unique;
        r.offset = FromRule(rule, dstValid);
    } else {
        r.status = OffsetResult::Status::gap;
        const Seconds lo = std::min(asStd, asDst), hi = std::max(asStd, asDst);
        for (const Change& c : changes) {
            if (c.at > lo && c.at <= hi) {
                r.offset = FromRule(rule, !c.toDst);
                r.later = FromRule(rule, c.toDst);
                r.before = FromSeconds(c.at + r.offset.totalSeconds - 1);
                r.after = FromSeconds(c.at + r.later.totalSeconds);
                break;
            }
        }
    }
    return r;
}

const date::time_zone* FindZone(std::string_view zone, std::string* error) {
    if (zone.empty()) {
        if (error) *error = "no time zone given";
        return nullptr;
    }
    try {
        return date::locate_zone(zone);
    } catch (const std::exception& e) {
        if (error) *error = "unknown time zone \"" + std::string(zone) + "\"";
        return nullptr;
    }
}

}  // namespace

OffsetResult OffsetAt(std::string_view zone, const LocalTime& local) {
    OffsetResult r;
    const date::time_zone* tz = FindZone(zone, &r.message);
    if (!tz) return r;
    const std::optional<date::sys_days> days = ToDays(local.year, local.month, local.day);
    if (!days || local.hour < 0 || local.hour > 23 || local.minute < 0 || local.minute > 59 ||
        local.second < 0 || local.second > 59) {
        r.status = OffsetResult::Status::invalidTime;
        r.message = "not a valid date and time";
        return r;
    }
    const Seconds clock = DaysToSeconds(*days) + local.hour * 3600 + local.minute * 60 + local.second;

    try {
        const ZoneExtra& extra = Extra(tz);
        // Past the last explicit change, whatever the offset, the rule string governs.
        constexpr Seconds kWidestOffset = 26 * 3600;
        if (extra.rule && clock - kWidestOffset > extra.ruleFrom) {
            r = FromRuleAt(*extra.rule, clock, local.year);
            Describe(r);
            return r;
        }
        const date::local_info info = tz->get_info(date::local_seconds(seconds(clock)));
        switch (info.result) {
            case date::local_info::unique:
                r.status = OffsetResult::Status::unique;
                r.offset = FromInfo(tz, info.first);
                break;
            case date::local_info::ambiguous:
                r.status = OffsetResult::Status::ambiguous;
                r.offset = FromInfo(tz, info.first);
                r.later = FromInfo(tz, info.second);
                break;
            case date::local_info::nonexistent: {
                r.status = OffsetResult::Status::gap;
                r.offset = FromInfo(tz, info.first);
                r.later = FromInfo(tz, info.second);
                const Seconds jump =
                    std::chrono::duration_cast<seconds>(info.second.begin.time_since_epoch()).count();
                r.before = FromSeconds(jump + r.offset.totalSeconds - 1);
                r.after = FromSeconds(jump + r.later.totalSeconds);
                break;
            }
        }
    } catch (const std::exception& e) {
        r = OffsetResult{};
        r.message = std::string("time zone database: ") + e.what();
        return r;
    }
    Describe(r);
    return r;
}

std::optional<ZoneOffset> OffsetAtUniversal(std::string_view zone, std::int64_t utcSeconds) {
    const date::time_zone* tz = FindZone(zone, nullptr);
    if (!tz) return std::nullopt;
    try {
        const ZoneExtra& extra = Extra(tz);
        if (extra.rule && utcSeconds > extra.ruleFrom) {
            const std::vector<Change> changes = RuleChanges(*extra.rule, FromSeconds(utcSeconds).year);
            return FromRule(*extra.rule, RuleIsDst(changes, utcSeconds));
        }
        return FromInfo(tz, tz->get_info(date::sys_seconds(seconds(utcSeconds))));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ZoneExists(std::string_view zone) {
    return FindZone(zone, nullptr) != nullptr;
}

std::string TzdbVersion() {
    std::string version;
    try {
        version = date::get_tzdb().version;
    } catch (const std::exception&) {
    }
    if (!version.empty() && version != "unknown") return version;
    // date/tz does not find it in Debian's layout; the compiled source beside the files says it.
    std::ifstream in("/usr/share/zoneinfo/tzdata.zi");
    std::string line;
    if (in && std::getline(in, line) && line.rfind("# version ", 0) == 0) return line.substr(10);
    return std::string();
}

}  // namespace qz::places
