// Calendar conversions and moment normalisation.
#include <cmath>

#include "astro/angles.h"
#include "chart/moment.h"

namespace qz::chart {

double CalendarToMjd(int year, int month, int day, int hour, int minute, int second, int era) {
    long y = era == 1 ? 1L - year : year;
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
    // Defined for any MJD, even one no calendar date has (a record read without its checks).
    return CalendarDate{astro::TruncateToInt(year), astro::TruncateToInt(month), astro::TruncateToInt(day),
                        (jd0 + 0.5 - a) * 24.0};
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
