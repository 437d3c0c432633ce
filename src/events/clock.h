// Moments in motion: instants of universal time to the second, the clock readings of a chart's two
// moments and the steps that move them (minutes to years) across months, eras and the calendar change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "chart/qzdoc.h"

namespace qz::events {

// An instant of universal time: whole seconds from MJD 0 (1858-11-17 00:00 UT). Every moment a chart
// can hold, 9999 BC to AD 9999, is one.
using Instant = std::int64_t;
inline constexpr Instant kSecondsPerDay = 86400;
// Seconds from MJD 0 to 1970-01-01 00:00 UT, the system clock's epoch.
inline constexpr Instant kUnixEpoch = 40587 * kSecondsPerDay;

// The Julian day of universal time, and T (Julian centuries from J2000.0) as the engine takes it.
double JulianDayOf(Instant t);
double CenturiesOf(Instant t);
// The instant of a Modified Julian Date of universal time, rounded up to a whole second.
Instant InstantAtOrAfter(double mjdUt);

// The present instant from the system clock (universal time).
Instant Now();

// A clock reading. Years are astronomical (0 = 1 BC, -1 = 2 BC); dates are Julian up to 4 October 1582
// and Gregorian from 15 October 1582, as the chart's calendar counts them.
struct ClockReading {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const ClockReading&) const = default;
};

// The days of a month in the chart's calendar (October 1582 counts its 31 names, of which 5..14 never
// happened), and whether a date happened.
int DaysInMonth(int year, int month);
bool DateExists(int year, int month, int day);

// A reading as seconds from MJD 0 on its own clock, and back.
std::int64_t ClockSeconds(const ClockReading& r);
ClockReading ReadingOfClockSeconds(std::int64_t s);

// The years a chart records: 9999 BC (astronomical -9998) to AD 9999.
inline constexpr int kFirstYear = -9998;
inline constexpr int kLastYear = 9999;

// A moment's reading with its era folded into the year, and a reading written into a moment's fields
// (year and era, date, clock time; the zone, DST and LMT settings are left alone).
ClockReading ReadingOf(const chart::MomentData& m);
void WriteReading(const ClockReading& r, chart::MomentData& m);

// "2024-03-05T14:07:09": a reading in ISO 8601 with astronomical years ("-0043-03-15T12:00:00" is 15 March
// 44 BC, Julian).
std::string IsoText(const ClockReading& r);

// The two moments of a chart.
enum class Which { kBirth, kTransit };

// What a place's clock read at an instant, as the chart records a moment (the zone in the place, the
// flags in the moment): its zone part and whether summer time (one hour more) was in force, or local
// mean time, whose offset (the place's longitude / 15) then stands in the zone.
struct ClockOffset {
    int zoneSeconds = 0;
    bool dst = false;
    bool lmt = false;
    int TotalSeconds() const { return zoneSeconds + (dst ? 3600 : 0); }
};
// The zone history of a place: the offset in force at each instant. A chart whose place names a zone
// of the time zone database passes one; empty: the chart's zone and flags hold at every instant.
using ZoneHistory = std::function<ClockOffset(Instant)>;

// The offset of a moment's clock from universal time as the chart records it (its zone with DST, or the
// local mean time of its place), in seconds east.
int OffsetSeconds(const chart::CQZDoc& doc, Which which);
// The instant of a moment of the chart.
Instant MomentInstant(const chart::CQZDoc& doc, Which which);
// The reading of an instant on a moment's clock: the zone history's offset at that instant, or the
// moment's own offset.
ClockReading ReadingAt(const chart::CQZDoc& doc, Which which, Instant t, const ZoneHistory& history = {});

// The instant of a clock reading on a moment's clock: the moment's own offset, or the zone history's in
// force then (a reading the clocks skipped or showed twice takes one of the offsets either side).
Instant InstantOfReading(const chart::CQZDoc& doc, Which which, const ClockReading& r,
                         const ZoneHistory& history = {});

// Sets a moment of the chart to an instant: its clock reading in the moment's zone, and with a zone
// history the zone and the summer-time flag in force then. The moment is normalised; nothing is
// computed. False when the reading lies outside the years a chart records; the chart is then unchanged.
bool SetMomentInstant(chart::CQZDoc& doc, Which which, Instant t, const ZoneHistory& history = {});

// The steps of the stepping commands, finest first.
enum class StepSize { kMinute, kHour, kDay, kWeek, kMonth, kYear };
inline constexpr int kStepSizeCount = 6;
// "1 minute" .. "1 year".
const char* StepName(StepSize step);

// A moment `count` steps on (back when negative). Minutes to weeks are steps of the instant; months
// and years are steps of the clock reading, keeping the day and the clock time: a day the month lacks
// becomes its last (31 January + 1 month is 28 or 29 February), a day of the calendar change becomes
// 15 October 1582. Empty when the result falls outside the years a chart records.
std::optional<Instant> SteppedInstant(const chart::CQZDoc& doc, Which which, StepSize step, int count,
                                      const ZoneHistory& history = {});

// Steps a moment of the chart (SteppedInstant, then SetMomentInstant). False, the chart unchanged,
// when the step would leave the years a chart records.
bool StepMoment(chart::CQZDoc& doc, Which which, StepSize step, int count, const ZoneHistory& history = {});

}  // namespace qz::events
