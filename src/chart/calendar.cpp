// Calendar conversions and moment normalisation.
#include <cmath>

#include "astro/angles.h"
#include "chart/moment.h"

namespace qz::chart {

double CalendarToMjd(int year, int month, int day, int hour, int minute, int second, int era) {
    long y = era == 1 ? 1 - year : year;
    long m = month;
    const double hours = hour + minute / 60.0 + second / 3600.0;
    const double key = y * 10000.0 + m * 100.0 + day;
    if (m <= 2) {
        --y;
        m += 12;
    }
    double b;
    if (key <= 15821004.1) {
        b = std::floor((y + 4716) / 4.0) - 1181;  // Julian calendar
    } else {
        b = std::floor(y / 400.0) - std::floor(y / 100.0) + std::floor(y / 4.0);
    }
    return 365.0 * y - 679004.0 + b + std::floor(30.6001 * (m + 1)) + day + hours / 24.0;
}

CalendarDate MjdToCalendar(double mjd) {
    const double jd0 = mjd + 2400000.5;
    const double a = std::floor(jd0 + 0.5);
    double c;
    if (a < 2299161.0) {
        c = a + 1524.0;
    } else {
        const double b = std::floor((a - 1867216.25) / 36524.25);
        c = a + b - std::floor(b / 4.0) + 1525.0;
    }
    const double d = std::floor((c - 122.1) / 365.25);
    const double e = 365.0 * d + std::floor(d / 4.0);
    const double f = std::floor((c - e) / 30.6001);
    const double day = std::floor(c - e + 0.5) - std::floor(30.6001 * f);
    const double month = f - 1.0 - 12.0 * std::floor(f / 14.0);
    const double year = d - 4715.0 - std::floor((7.0 + month) / 10.0);
    return CalendarDate{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                        (jd0 + 0.5 - a) * 24.0};
}

MomentData ClockReadingAt(std::int64_t unixSeconds, double hoursAhead) {
    const std::int64_t shifted = unixSeconds + static_cast<std::int64_t>(std::llround(hoursAhead * 3600.0));
    // Whole days and the second of the day, rounded toward the past for instants before 1970.
    std::int64_t days = shifted / 86400;
    std::int64_t second = shifted % 86400;
    if (second < 0) {
        second += 86400;
        --days;
    }
    // The Gregorian date of a day count from 1970-01-01 in 400-year eras of 146097 days, the year
    // taken to begin on 1 March so that the leap day ends it.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    MomentData m;
    m.nYear = static_cast<int>(year);
    m.nMonth = static_cast<int>(month);
    m.nDay = static_cast<int>(day);
    m.nHour = static_cast<int>(second / 3600);
    m.nMinute = static_cast<int>(second / 60 % 60);
    m.nSecond = static_cast<int>(second % 60);
    m.nWeekday = 0;
    m.dZone = 0.0;
    m.dMjd = 0.0;
    m.nDst = 0;
    m.nLmt = 0;
    m.nEra = 0;
    return m;
}

int DaysInMonth(int year, int month, int era) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kDays[month - 1];
    const long y = era == 1 ? 1 - static_cast<long>(year) : year;  // astronomical: 1 BC is year 0
    const bool leap = y > 1582 ? (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 : astro::Wrap(y, 4) == 0;
    return leap ? 29 : 28;
}

bool DateExists(int year, int month, int day, int era) {
    if (day < 1 || day > DaysInMonth(year, month, era)) return false;
    return !(era != 1 && year == 1582 && month == 10 && day >= 5 && day <= 14);
}

double PlaceLongitude(const PlaceData& place) {
    const double lon = place.nLonDeg + place.nLonMin / 60.0;
    return place.bWest == 1 ? -lon : lon;
}

double PlaceLatitude(const PlaceData& place) {
    const double lat = place.nLatDeg + place.nLatMin / 60.0;
    return place.bSouth == 1 ? -lat : lat;
}

float SignedZone(const PlaceData& place, bool signedZones) {
    return !signedZones && place.bWest == 1 && place.fZone > 0.0f ? -place.fZone : place.fZone;
}

double NormalizeMoment(MomentData& moment, PlaceData& place, bool signedZones) {
    if (moment.nLmt == 1) {
        moment.dZone = PlaceLongitude(place) / 15.0;  // local mean time; DST does not apply
    } else {
        place.fZone = SignedZone(place, signedZones);
        moment.dZone = place.fZone;
        // Summer clocks run an hour ahead on both sides of Greenwich: New York's daylight time is
        // UTC-4, London's summer time UTC+1.
        if (moment.nDst == 1) moment.dZone += 1.0;
    }
    // A zone that is not a number (only a damaged chart file holds one) would make every position
    // undefined: the clock is then taken as universal time.
    if (!std::isfinite(moment.dZone)) moment.dZone = 0.0;
    moment.dMjd = CalendarToMjd(moment.nYear, moment.nMonth, moment.nDay, moment.nHour, moment.nMinute,
                                moment.nSecond, moment.nEra);
    // The weekday of the day the clock reading falls on (0 Sunday). Counted on whole days: taking the
    // fraction of (MJD + 3) / 7 in floating point puts some midnights on the day before.
    const long days = static_cast<long>(std::floor(moment.dMjd)) + 3;
    moment.nWeekday = static_cast<int>(astro::Wrap(days, 7));
    return CenturiesOf(moment);
}

double CenturiesOf(const MomentData& moment) {
    return (moment.dMjd - moment.dZone / 24.0 + 2400000.5 - 2451545.0) / 36525.0;
}

}  // namespace qz::chart
