// Instants, clock readings and steps.
#include "events/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "chart/moment.h"

namespace qz::events {

namespace {

// Floor division and remainder for seconds before MJD 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Division truncates towards zero, so an inexact quotient of unlike signs is one too high. For
    // -1 / 86400 it gives 0, corrected to -1, which leaves 86399 as the second of the day.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// October 1582 as a whole counts as Gregorian here. That is enough for DaysInMonth, which needs
// the answer only for February.
bool IsJulianMonth(int year, int month) {
    return year < 1582 || (year == 1582 && month < 10);
}

const chart::MomentData& MomentOf(const chart::CQZDoc& doc, Which which) {
    return which == Which::kBirth ? doc.m_natal : doc.m_transit;
}

const chart::PlaceData& PlaceOf(const chart::CQZDoc& doc, Which which) {
    return which == Which::kBirth ? doc.m_natalPlace : doc.m_transitPlace;
}

bool InRecordYears(const ClockReading& r) {
    return r.year >= kFirstYear && r.year <= kLastYear;
}

}  // namespace

double JulianDayOf(Instant t) {
    // Whole days and the seconds of the day apart, so that the sum rounds once.
    const std::int64_t days = FloorDiv(t, kSecondsPerDay);
    // Between 0 and 86399 even for negative t, because the days were floored.
    const std::int64_t seconds = t - days * kSecondsPerDay;
    return 2400000.5 + static_cast<double>(days) + static_cast<double>(seconds) / 86400.0;
}

// The whole days from 51544 are subtracted as integers, which is exact, and only then is the
// fraction less half a day added. Noon of day 51544 gives 0 + (0.5 - 0.5) = 0.
double CenturiesOf(Instant t) {
    const std::int64_t days = FloorDiv(t, kSecondsPerDay);
    const std::int64_t seconds = t - days * kSecondsPerDay;
    // MJD 51544.5 is J2000.0.
    return (static_cast<double>(days - 51544) + (static_cast<double>(seconds) / 86400.0 - 0.5)) / 36525.0;
}

Instant InstantAtOrAfter(double mjdUt) {
    // The product carries rounding error, so a millionth of a second is taken off before rounding
    // up: 100.0000005 stays second 100, while 100.2 becomes 101. The argument must be finite for
    // the cast to be defined.
    return static_cast<Instant>(std::ceil(mjdUt * 86400.0 - 1e-6));
}

Instant Now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpoch + std::chrono::floor<std::chrono::seconds>(since).count();
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for a month that does not exist makes DateExists refuse every day of it.
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kDays[month - 1];
    // The year 1500 is a leap year under the Julian rule, 1900 is not under the Gregorian one.
    const bool leap = IsJulianMonth(year, month) ? (year % 4 == 0)
                                                 : (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
    return leap ? 29 : 28;
}

bool DateExists(int year, int month, int day) {
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    return !(year == 1582 && month == 10 && day > 4 && day < 15);
}

std::int64_t ClockSeconds(const ClockReading& r) {
    const int era = r.year <= 0 ? 1 : 0;
    const int year = r.year <= 0 ? 1 - r.year : r.year;
    const double mjd = chart::CalendarToMjd(year, r.month, r.day, 0, 0, 0, era);
    // The calendar is asked for midnight only and the clock time is added in integers, so no
    // second is lost in a fraction of a day. The fields are not range-checked: hour 25 runs into
    // the next day.
    return static_cast<std::int64_t>(mjd) * kSecondsPerDay + r.hour * 3600 + r.minute * 60 + r.second;
}

ClockReading ReadingOfClockSeconds(std::int64_t s) {
    const std::int64_t days = FloorDiv(s, kSecondsPerDay);
    const int rest = static_cast<int>(s - days * kSecondsPerDay);
    const chart::CalendarDate date = chart::MjdToCalendar(static_cast<double>(days));
    // A rest of 50829 seconds reads 14:07:09.
    return ClockReading{date.year, date.month, date.day, rest / 3600, rest / 60 % 60, rest % 60};
}

ClockReading ReadingOf(const chart::MomentData& m) {
    // 44 BC is stored as year 44 with era 1 and becomes -43; WriteReading turns it back.
    return ClockReading{m.nEra == 1 ? 1 - m.nYear : m.nYear, m.nMonth, m.nDay, m.nHour, m.nMinute, m.nSecond};
}

void WriteReading(const ClockReading& r, chart::MomentData& m) {
    m.nEra = r.year <= 0 ? 1 : 0;
    m.nYear = r.year <= 0 ? 1 - r.year : r.year;
    m.nMonth = r.month;
    m.nDay = r.day;
    m.nHour = r.hour;
    m.nMinute = r.minute;
    m.nSecond = r.second;
}

std::string IsoText(const ClockReading& r) {
    char buf[48];
    // The sign is written apart from the digits because the width of %04d counts it: -43 would
    // come out as "-043" instead of "-0043".
    if (r.year < 0) {
        std::snprintf(buf, sizeof buf, "-%04d-%02d-%02dT%02d:%02d:%02d", -r.year, r.month, r.day, r.hour,
                      r.minute, r.second);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", r.year, r.month, r.day, r.hour,
                      r.minute, r.second);
    }
    return buf;
}

int OffsetSeconds(const chart::CQZDoc& doc, Which which) {
    const chart::MomentData& m = MomentOf(doc, which);
    const chart::PlaceData& p = PlaceOf(doc, which);
    // As the moment's normalisation reads them: local mean time of the longitude (DST does not apply),
    // or the zone with an hour more for summer time; a zone that is no number counts as universal time,
    // and so does one beyond two days either way, which only a damaged file holds.
    if (m.nLmt == 1) return static_cast<int>(std::lround(chart::PlaceLongitude(p) * 240.0));
    const double zone = doc.ZoneEast(p);
    // Tested before rounding, as lround has no usable result for such values. The summer-time hour
    // is dropped here too.
    if (!std::isfinite(zone) || std::fabs(zone) > 48.0) return 0;
    // A zone of 5.5 hours gives 19800 seconds, or 23400 with summer time.
    return static_cast<int>(std::lround(zone * 3600.0)) + (m.nDst == 1 ? 3600 : 0);
}

Instant MomentInstant(const chart::CQZDoc& doc, Which which) {
    // Offsets count east as positive, so universal time is the local reading less the offset.
    return ClockSeconds(ReadingOf(MomentOf(doc, which))) - OffsetSeconds(doc, which);
}

Instant InstantOfReading(const chart::CQZDoc& doc, Which which, const ClockReading& r,
                         const ZoneHistory& history) {
    const std::int64_t local = ClockSeconds(r);
    if (!history) return local - OffsetSeconds(doc, which);
    // The history is keyed by instant, which is what is being sought, so the chart's own offset
    // supplies a first guess and a second lookup corrects it. Say the clock goes from +3600 to
    // +7200 at T, the chart's offset is 0 and the reading is T + 3000: the first lookup gives
    // 7200, the second, at T - 4200, gives 3600, and the result is T - 600.
    const int first = history(local - OffsetSeconds(doc, which)).TotalSeconds();
    const int settled = history(local - first).TotalSeconds();
    return local - settled;
}

ClockReading ReadingAt(const chart::CQZDoc& doc, Which which, Instant t, const ZoneHistory& history) {
    const int offset = history ? history(t).TotalSeconds() : OffsetSeconds(doc, which);
    return ReadingOfClockSeconds(t + offset);
}

bool SetMomentInstant(chart::CQZDoc& doc, Which which, Instant t, const ZoneHistory& history) {
    chart::MomentData& m = which == Which::kBirth ? doc.m_natal : doc.m_transit;
    chart::PlaceData& p = which == Which::kBirth ? doc.m_natalPlace : doc.m_transitPlace;
    ClockOffset offset;
    if (history) offset = history(t);
    const ClockReading r =
        ReadingOfClockSeconds(t + (history ? offset.TotalSeconds() : OffsetSeconds(doc, which)));
    // Nothing has been written up to here, which is what leaves the chart unchanged on failure.
    if (!InRecordYears(r)) return false;
    if (history) {
        // The zone and flags are set before NormalizeMoment below, which receives both the moment
        // and its place. Without a history they keep their values.
        doc.SetZoneEast(p, offset.zoneSeconds / 3600.0);
        m.nDst = offset.dst && !offset.lmt ? 1 : 0;
        m.nLmt = offset.lmt ? 1 : 0;
    }
    WriteReading(r, m);
    chart::NormalizeMoment(m, p, doc.m_extension.signedZones);
    return true;
}

const char* StepName(StepSize step) {
    switch (step) {
        case StepSize::kMinute:
            return "1 minute";
        case StepSize::kHour:
            return "1 hour";
        case StepSize::kDay:
            return "1 day";
        case StepSize::kWeek:
            return "1 week";
        case StepSize::kMonth:
            return "1 month";
        case StepSize::kYear:
            return "1 year";
    }
    return "";
}

std::optional<Instant> SteppedInstant(const chart::CQZDoc& doc, Which which, StepSize step, int count,
                                      const ZoneHistory& history) {
    const Instant from = MomentInstant(doc, which);
    // Zero stays in place for months and years, which have no fixed length, and selects the
    // calendar branch below.
    std::int64_t seconds = 0;
    switch (step) {
        case StepSize::kMinute:
            seconds = 60;
            break;
        case StepSize::kHour:
            seconds = 3600;
            break;
        case StepSize::kDay:
            seconds = kSecondsPerDay;
            break;
        case StepSize::kWeek:
            seconds = 7 * kSecondsPerDay;
            break;
        case StepSize::kMonth:
        case StepSize::kYear:
            break;
    }
    Instant to = from + seconds * count;
    if (seconds == 0) {
        // The reading the moment shows, a whole number of months on, the day kept where it exists.
        ClockReading r = ReadingAt(doc, which, from, history);
        // Months counted from January of year 0. 31 January 2024 plus one month is 24288 + 1 =
        // 24289, which splits into year 2024 and month 2, and the day is then cut to 29.
        const std::int64_t months = static_cast<std::int64_t>(r.year) * 12 + (r.month - 1) +
                                    (step == StepSize::kYear ? 12 : 1) * count;
        // Floored so that months before year 0 split correctly: -1 is December of year -1.
        const std::int64_t year = FloorDiv(months, 12);
        // Checked while still 64 bits wide, before the year is narrowed to int.
        if (year < kFirstYear || year > kLastYear) return std::nullopt;
        r.year = static_cast<int>(year);
        r.month = static_cast<int>(months - year * 12) + 1;
        r.day = std::min(r.day, DaysInMonth(r.year, r.month));
        if (!DateExists(r.year, r.month, r.day)) r.day = 15;  // the days the calendar change skipped
        to = InstantOfReading(doc, which, r, history);
    }
    // Covers the steps of fixed length, which have had no range check yet, and a calendar step
    // whose reading shifts under the offset in force.
    if (!InRecordYears(ReadingAt(doc, which, to, history))) return std::nullopt;
    return to;
}

// The chart is written only by SetMomentInstant, once the step has succeeded. Each step starts
// from the stored reading, so a shortened day is not restored: 31 January goes to 29 February and
// then to 29 March.
bool StepMoment(chart::CQZDoc& doc, Which which, StepSize step, int count, const ZoneHistory& history) {
    const std::optional<Instant> to = SteppedInstant(doc, which, step, count, history);
    return to && SetMomentInstant(doc, which, *to, history);
}

}  // namespace qz::events
