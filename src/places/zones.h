// The clock offset of an IANA time zone at a local clock reading, from the system's time zone database
// (/usr/share/zoneinfo through Howard Hinnant's date/tz): summer time, double summer time, decree time,
// zones that moved, and local mean time before standard time, to the second. qzchart has these through
// the module it loads at first use (zones_module.h); every other program links zones.cpp itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz::places {

// A clock reading as a chart holds it. Years are astronomical (0 = 1 BC, -1 = 2 BC); the date is Julian
// up to 4 October 1582 and Gregorian from 15 October 1582, as the chart's calendar is.
struct LocalTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// One offset in force, in seconds east of universal time.
struct ZoneOffset {
    int totalSeconds = 0;      // what the clock read minus universal time: the database's offset
    int standardSeconds = 0;   // the zone's standard time
    int saveSeconds = 0;       // summer time on top of it (7200 for double summer time), else 0
    bool dst = false;          // summer time in force (saveSeconds > 0)
    bool lmt = false;          // the database keeps local mean time here: before the zone's first standard
    std::string abbreviation;  // "BST", "BDST", "MSK", "LMT", "+0630"

    // The zone part of a chart that carries summer time as a flag worth one hour: the total less that
    // hour when summer time is in force, so that zone + flag is the database's offset even for double
    // summer time (zone +1 and the flag for 1941 London) or a half-hour save.
    int RecordZoneSeconds() const { return totalSeconds - (dst ? 3600 : 0); }
};

struct OffsetResult {
    enum class Status {
        unique,       // the reading happened once: `offset`
        gap,          // the clocks jumped over it (spring forward): see `before` and `after`
        ambiguous,    // it happened twice (fall back): `offset` the first time, `later` the second
        unknownZone,  // no such zone in the system's database
        invalidTime,  // not a date and time of the calendar (30 February, 24:00, ...)
    };
    Status status = Status::unknownZone;
    ZoneOffset offset;    // unique: in force; ambiguous: the earlier (summer time); gap: before the jump
    ZoneOffset later;     // ambiguous: the later reading's offset; gap: after the jump
    LocalTime before;     // gap: the last valid reading before the jump (one second before it)
    LocalTime after;      // gap: the first valid reading after it
    std::string message;  // for unknownZone and invalidTime, and a sentence describing a gap or repeat
};

// The offset of zone (an IANA name such as "Europe/London") at the given local clock reading.
// Readings before the zone's first entry get its earliest offset (local mean time for most zones);
// readings after the database's last explicit change follow the zone's current rule. Safe for any
// year from 9999 BC to 9999 AD, and from several threads.
OffsetResult OffsetAt(std::string_view zone, const LocalTime& local);

// The offset of zone in force at an instant of universal time (seconds from 1970-01-01 00:00 UT), as
// OffsetAt gives it for the reading of that instant; empty for a zone the database does not know.
std::optional<ZoneOffset> OffsetAtUniversal(std::string_view zone, std::int64_t utcSeconds);

// Whether the system's database knows the zone.
bool ZoneExists(std::string_view zone);

// The version of the system's database ("2025b"), or empty when it does not say; for the About box.
std::string TzdbVersion();

}  // namespace qz::places
