// Places and moments of a chart as the user typed them, the calendar conversions and the normalisation
// of a moment into an MJD, a weekday, an effective zone and the engine's time argument T.
#pragma once

#include <cstdint>

namespace qz::chart {

// A place as typed or taken from the place table.
struct PlaceData {
    int nPlaceIndex = -1;      // row of the place table, -1 when typed by hand
    std::uint8_t nLatDeg = 0;  // 0..89
    std::uint8_t nLatMin = 0;  // 0..59
    std::uint8_t nLonDeg = 0;  // 0..179
    std::uint8_t nLonMin = 0;  // 0..59
    std::int8_t bWest = 0;     // 0 east, 1 west
    std::int8_t bSouth = 0;    // 0 north, 1 south
    float fZone = 0.0f;        // hours east of Greenwich; see SignedZone for how a western one is read
};

// A clock reading at a place, with its derived values.
struct MomentData {
    int nYear = 2000;    // 1..9999 in the era of nEra
    int nMonth = 1;      // 1..12
    int nDay = 1;        // 1..31
    int nHour = 0;       // 0..23
    int nMinute = 0;     // 0..59
    int nSecond = 0;     // 0..59
    int nWeekday = 0;    // 0 Sunday .. 6 Saturday (computed)
    double dZone = 0.0;  // effective offset from universal time, hours east (computed)
    double dMjd = 0.0;   // the clock reading as an MJD, zone not removed (computed)
    int nDst = 0;        // 1: daylight saving time
    int nLmt = 0;        // 1: local mean time of the longitude
    int nEra = 0;        // 0 AD, 1 BC
};

// MJD of a clock reading (no zone applied). Julian calendar up to 4 October 1582, Gregorian after;
// era 1 (BC) counts 1 BC as astronomical year 0.
double CalendarToMjd(int year, int month, int day, int hour, int minute, int second, int era);

struct CalendarDate {
    int year;  // astronomical numbering: 0 = 1 BC
    int month;
    int day;
    double hours;  // hours of the day with fraction
};
CalendarDate MjdToCalendar(double mjd);

// The reading of a clock that runs hoursAhead hours ahead of universal time (a zone, one hour more
// with daylight saving, or a longitude's local mean time) at an instant given in seconds since
// 1970-01-01 UTC, as the system clock counts: Gregorian calendar, AD, seconds truncated. The derived
// members are left zero and the DST and clock flags off; NormalizeMoment fills the former.
MomentData ClockReadingAt(std::int64_t unixSeconds, double hoursAhead);

// The days of a month in the chart's calendar: Julian up to 1582 (every fourth year a leap year,
// 1 BC included), Gregorian after. Year in the era given (1 = BC); 0 for a month outside 1..12.
int DaysInMonth(int year, int month, int era);

// Whether a date exists in that calendar: its day within its month, and not one of 5..14 October 1582,
// which the change of calendar left out. CalendarToMjd still takes any date (a file may hold one).
bool DateExists(int year, int month, int day, int era);

// Signed decimal coordinates of a place: east longitude and north latitude positive.
double PlaceLongitude(const PlaceData& place);
double PlaceLatitude(const PlaceData& place);

// The zone of a place in hours east of Greenwich. With signed zones it is fZone as stored; without, a
// western place's positive zone lies west of Greenwich (the reading of every chart before zones took a
// sign, when a zone was typed as its distance from Greenwich and the longitude gave the side).
float SignedZone(const PlaceData& place, bool signedZones);

// Normalises a moment read at a place: sets dZone (the zone, one hour more with daylight saving, or the
// local mean time of the longitude), dMjd and nWeekday, and returns T, Julian centuries of universal
// time from J2000.0 (no delta T). Without signed zones a western place's positive zone is stored back
// negated, so that the record shows the zone it was read as.
double NormalizeMoment(MomentData& moment, PlaceData& place, bool signedZones = false);

// T of a moment already normalised: what NormalizeMoment returned for it.
double CenturiesOf(const MomentData& moment);

}  // namespace qz::chart
