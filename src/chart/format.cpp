// The text helpers of the chart record.
#include "chart/format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "astro/angles.h"
#include "chart/names.h"

namespace qz::chart {

namespace {

// The calendar conversion returns the hours of a clock reading as a fraction of a day, which may land
// a hair below the exact second (an MJD near 60000 has a resolution of about a microsecond). A reading
// within a millisecond below a whole second counts as that second.
constexpr double kClockToleranceDays = 1e-3 / 86400.0;

}  // namespace

std::string Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n > 0 && static_cast<std::size_t>(n) < sizeof small) {
        out.assign(small, static_cast<std::size_t>(n));
    } else if (n > 0) {
        out.resize(static_cast<std::size_t>(n));
        std::vsnprintf(out.data(), out.size() + 1, format, again);  // the terminator lands on out's own
    }
    va_end(again);
    return out;
}

Sexagesimal SplitSexagesimal(double x) {
    const double a = std::fabs(x);
    const double whole = std::trunc(a);
    const double minutes = std::trunc((a - whole) * 60.0);
    const double seconds = ((a - whole) * 60.0 - minutes) * 60.0;
    const int sign = x < 0 ? -1 : 1;
    // Defined for any x: a value beyond int's range (only a record no chart file brings has one) prints
    // as int's end.
    return Sexagesimal{sign * astro::TruncateToInt(whole), sign * astro::TruncateToInt(minutes),
                       sign * seconds};
}

std::string FormatMomentDate(const MomentData& m) {
    const char* format = m.nEra == 1 ? "%02d.%02d.%04d BC %02d:%02d:%02d" : "%02d.%02d.%04d %02d:%02d:%02d";
    return Printf(format, m.nDay, m.nMonth, m.nYear, m.nHour, m.nMinute, m.nSecond);
}

std::string FormatPlaceCoordinates(const PlaceData& place, const MomentData& moment) {
    std::string s = Printf("%d%s%02d %d%s%02d", place.nLatDeg, place.bSouth == 1 ? "s" : "n", place.nLatMin,
                           place.nLonDeg, place.bWest == 1 ? "w" : "e", place.nLonMin);
    if (moment.nLmt == 1) {
        s += " LMT";
    } else {
        s += Printf(" Zone:%g", static_cast<double>(place.fZone));
        if (moment.nDst == 1) s += "+DST";
    }
    return s;
}

std::string CQZDoc::FormatChartNumber() const {
    return Printf("CHART No. %ld", static_cast<long>(m_nChartNumber));
}

std::string CQZDoc::FormatWeekday(int n) {
    return Printf("%s", WeekdayName(n));
}

std::string CQZDoc::FormatCreated() const {
    const std::time_t t = static_cast<std::time_t>(m_tCreated);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return std::string();
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M", &local);
    return std::string(buffer, n);
}

std::string CQZDoc::FormatNatalPlace() const {
    return FormatPlaceCoordinates(m_natalPlace, m_natal);
}

std::string CQZDoc::FormatTransitPlace() const {
    return FormatPlaceCoordinates(m_transitPlace, m_transit);
}

std::string CQZDoc::FormatNatalDate() const {
    return FormatMomentDate(m_natal);
}

std::string CQZDoc::FormatTransitDate() const {
    return FormatMomentDate(m_transit);
}

std::string CQZDoc::FormatPeriod() const {
    return Printf("Interval: %g days", m_dPeriodDays);
}

std::string CQZDoc::FormatMjd(double mjd) {
    const CalendarDate date = MjdToCalendar(mjd + kClockToleranceDays);
    const Sexagesimal t = SplitSexagesimal(date.hours);
    return Printf("%02d.%02d.%04d %02d:%02d:%02d", date.day, date.month, date.year, t.whole, t.minutes,
                  astro::TruncateToInt(t.seconds));
}

std::string CQZDoc::FormatAyanamsa() const {
    // Seconds that would print as 60.0 carry into the minutes.
    Sexagesimal p = SplitSexagesimal(std::fabs(m_dAyanamsa));
    if (p.seconds >= 59.95) {
        p.seconds = 0.0;
        if (++p.minutes == 60) {
            p.minutes = 0;
            ++p.whole;
        }
    }
    const char* sign = m_dAyanamsa < 0 && (p.whole || p.minutes || p.seconds >= 0.05) ? "-" : "";
    return Printf("%s%02d\xB0%02d'%02.1f\" - %s", sign, p.whole, p.minutes, p.seconds,
                  astro::AyanamsaName(m_nAyanamsaType));
}

}  // namespace qz::chart
