/*
 * Checks the lookup of a zone's offset for a local reading and for an instant of universal time.
 * One table of recorded offsets drives three tests: the local lookup, the lookup at the matching
 * instant, and the local lookup again under other TZ settings. Further tests take readings that
 * have no single offset, where the result carries the offset before the change in offset and the
 * one after it in later. The rest cover refusals, the calendar, the span of years and the database
 * version. Status decides what the other members of a result mean, so the tests check it before
 * most of them.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <string>

#include "events/clock.h"
#include "places/zones.h"

namespace qz::places {
namespace {

using Status = OffsetResult::Status;

constexpr int H = 3600;

// One row of the table. Years are astronomical, so -500 is 501 BC. The save is not stored but
// taken as total minus standard: 2 h for London in June 1941, half an hour for Lord Howe.
struct KnownOffset {
    const char* what;
    const char* zone;
    LocalTime local;
    int total;     // seconds east, the database's offset
    int standard;  // seconds east
    // Set when clocks run ahead of standard time, whatever sign the database files use. Dublin's
    // files give winter a negative save, yet summer must come out as 1 h over a standard of 0 with
    // this flag set.
    bool dst;
    const char* abbreviation;
    bool lmt;
};

// clang-format off
// Offsets that history records, each as the zone database has it.
const KnownOffset kKnown[] = {
    {"London, double summer time",   "Europe/London",       {1941,  6, 15, 12,  0, 0},  2 * H,           0,          true,  "BDST",  false},
    {"London, war-time winter",      "Europe/London",       {1941,  1, 15, 12,  0, 0},  1 * H,           0,          true,  "BST",   false},
    {"New York, summer 1990",        "America/New_York",    {1990,  7,  4, 12,  0, 0}, -4 * H,          -5 * H,      true,  "EDT",   false},
    {"Los Angeles, summer 1975",     "America/Los_Angeles", {1975,  8,  1, 12,  0, 0}, -7 * H,          -8 * H,      true,  "PDT",   false},
    {"Moscow 1961, no summer time",  "Europe/Moscow",       {1961,  7,  1, 12,  0, 0},  3 * H,           3 * H,      false, "MSK",   false},
    {"Moscow, summer 1985",          "Europe/Moscow",       {1985,  7,  1, 12,  0, 0},  4 * H,           3 * H,      true,  "MSD",   false},
    {"Moscow, winter 1985",          "Europe/Moscow",       {1985,  1, 15, 12,  0, 0},  3 * H,           3 * H,      false, "MSK",   false},
    {"Kolkata, war time 1943",       "Asia/Kolkata",        {1943,  5,  1, 12,  0, 0},  6 * H + 1800,    5 * H + 1800, true, "+0630", false},
    {"Kathmandu before 1986",        "Asia/Kathmandu",      {1985,  6,  1, 12,  0, 0},  5 * H + 1800,    5 * H + 1800, false, "+0530", false},
    {"Kathmandu after 1986",         "Asia/Kathmandu",      {1986,  6,  1, 12,  0, 0},  5 * H + 2700,    5 * H + 2700, false, "+0545", false},
    {"Amsterdam mean time 1937",     "Europe/Amsterdam",    {1937,  1, 15, 12,  0, 0},  19 * 60 + 32,    19 * 60 + 32, false, "AMT",  false},
    {"Tokyo, summer 1950",           "Asia/Tokyo",          {1950,  7,  1, 12,  0, 0},  10 * H,          9 * H,      true,  "JDT",   false},
    {"Tokyo, winter 1950",           "Asia/Tokyo",          {1950,  1, 15, 12,  0, 0},  9 * H,           9 * H,      false, "JST",   false},
    {"Vladivostok 2012, all-year",   "Asia/Vladivostok",    {2012,  1, 15, 12,  0, 0},  11 * H,          11 * H,     false, "+11",   false},
    {"Vladivostok 2016",             "Asia/Vladivostok",    {2016,  7,  1, 12,  0, 0},  10 * H,          10 * H,     false, "+10",   false},
    {"Honolulu 1940",                "Pacific/Honolulu",    {1940,  6,  1, 12,  0, 0}, -10 * H - 1800,  -10 * H - 1800, false, "HST", false},
    {"Honolulu, war time 1943",      "Pacific/Honolulu",    {1943,  6,  1, 12,  0, 0}, -9 * H - 1800,   -10 * H - 1800, true, "HWT",  false},
    {"Moscow before its zone, LMT",  "Europe/Moscow",       {1850,  1,  1, 12,  0, 0},  2 * H + 30 * 60 + 17, 2 * H + 30 * 60 + 17, false, "LMT", true},
    {"Kolkata before its zone, LMT", "Asia/Kolkata",        {1800,  1,  1, 12,  0, 0},  5 * H + 53 * 60 + 28, 5 * H + 53 * 60 + 28, false, "LMT", true},
    {"London in 501 BC",             "Europe/London",       {-500,  3, 21, 12,  0, 0}, -75,             -75,         false, "LMT",   true},
    {"Dublin summer (negative save in the files)", "Europe/Dublin", {2020, 7, 1, 12, 0, 0}, 1 * H,   0,          true,  "IST",   false},
    {"Dublin winter",                "Europe/Dublin",       {2020,  1, 15, 12,  0, 0},  0,               0,          false, "GMT",   false},
    {"New York 2100, by the rule",   "America/New_York",    {2100,  7,  4, 12,  0, 0}, -4 * H,          -5 * H,      true,  "EDT",   false},
    {"New York 2100 winter",         "America/New_York",    {2100,  1,  4, 12,  0, 0}, -5 * H,          -5 * H,      false, "EST",   false},
    {"Sydney 2050, southern summer", "Australia/Sydney",    {2050,  1, 15, 12,  0, 0},  11 * H,          10 * H,     true,  "AEDT",  false},
    {"Sydney 2050, winter",          "Australia/Sydney",    {2050,  7, 15, 12,  0, 0},  10 * H,          10 * H,     false, "AEST",  false},
    {"Dublin 9999 summer, by rule",  "Europe/Dublin",       {9999,  7,  1, 12,  0, 0},  1 * H,           0,          true,  "IST",   false},
    {"Lord Howe, half-hour save",    "Australia/Lord_Howe", {2020,  1, 15, 12,  0, 0},  11 * H,          10 * H + 1800, true, "+11",  false},
};
// clang-format on

void ExpectKnown(const KnownOffset& k) {
    const OffsetResult r = OffsetAt(k.zone, k.local);
    // An assertion in a void helper leaves the helper alone, so after a failed row the calling
    // loop goes on with the next one.
    ASSERT_EQ(r.status, Status::unique) << r.message;
    EXPECT_EQ(r.offset.totalSeconds, k.total);
    EXPECT_EQ(r.offset.standardSeconds, k.standard);
    EXPECT_EQ(r.offset.saveSeconds, k.total - k.standard);
    EXPECT_EQ(r.offset.dst, k.dst);
    EXPECT_EQ(r.offset.abbreviation, k.abbreviation);
    EXPECT_EQ(r.offset.lmt, k.lmt);
    // Zone and a one-hour flag give back the database's offset.
    EXPECT_EQ(r.offset.RecordZoneSeconds() + (r.offset.dst ? H : 0), k.total);
}

TEST(ZoneOffsets, KnownHistoricalOffsets) {
    for (const KnownOffset& k : kKnown) {
        SCOPED_TRACE(k.what);
        ExpectKnown(k);
    }
}

// The offset at the instant of each reading is the reading's offset.
TEST(ZoneOffsets, AtAnInstantOfUniversalTime) {
    for (const KnownOffset& k : kKnown) {
        const events::ClockReading r{k.local.year, k.local.month,  k.local.day,
                                     k.local.hour, k.local.minute, k.local.second};
        // Universal time is the local clock less the offset east: 12:00 in London on 15 June 1941
        // less 7200 s is 10:00 UTC. Subtracting kUnixEpoch then moves the count to 1970. The years
        // reach from -500 to 9999, too far for 32 bits of seconds.
        const std::int64_t utc = events::ClockSeconds(r) - k.total - events::kUnixEpoch;
        const std::optional<ZoneOffset> o = OffsetAtUniversal(k.zone, utc);
        ASSERT_TRUE(o) << k.what;
        EXPECT_EQ(o->totalSeconds, k.total) << k.what;
        EXPECT_EQ(o->standardSeconds, k.standard) << k.what;
        EXPECT_EQ(o->dst, k.dst) << k.what;
        EXPECT_EQ(o->lmt, k.lmt) << k.what;
    }
    // London's clocks went forward at 01:00 UTC on 31 March 2024, and back at 01:00 UTC on 27 October.
    const std::int64_t forward = events::ClockSeconds({2024, 3, 31, 1, 0, 0}) - events::kUnixEpoch;
    // A change belongs to its first second: one second earlier the old offset still holds.
    EXPECT_EQ(OffsetAtUniversal("Europe/London", forward - 1)->totalSeconds, 0);
    EXPECT_EQ(OffsetAtUniversal("Europe/London", forward)->totalSeconds, H);
    const std::int64_t back = events::ClockSeconds({2024, 10, 27, 1, 0, 0}) - events::kUnixEpoch;
    EXPECT_EQ(OffsetAtUniversal("Europe/London", back - 1)->totalSeconds, H);
    EXPECT_EQ(OffsetAtUniversal("Europe/London", back)->totalSeconds, 0);
    EXPECT_FALSE(OffsetAtUniversal("Mars/Olympus_Mons", 0));
}

// The record's flag is worth one hour, so of a save of two hours the second has to go into the
// zone: 0 h standard, zone 1 h, flag 1 h.
TEST(ZoneOffsets, DoubleSummerTimeCarriesTheExtraHourInTheZone) {
    const OffsetResult r = OffsetAt("Europe/London", {1941, 6, 15, 12, 0, 0});
    EXPECT_EQ(r.offset.saveSeconds, 2 * H);
    EXPECT_EQ(r.offset.RecordZoneSeconds(), 1 * H);
}

TEST(ZoneOffsets, DoNotDependOnTheMachinesZone) {
    const char* old = std::getenv("TZ");
    // Copied before the loop, because setenv may overwrite or release the text that getenv pointed
    // to.
    const std::string saved = old ? old : "";
    for (const char* tz : {"Pacific/Chatham", "America/St_Johns", "UTC"}) {
        ::setenv("TZ", tz, 1);
        ::tzset();
        for (const KnownOffset& k : kKnown) {
            SCOPED_TRACE(std::string(tz) + ": " + k.what);
            // An expectation, not an assertion: returning early would skip the restoring of TZ
            // below and leave later tests in a changed zone.
            EXPECT_EQ(OffsetAt(k.zone, k.local).offset.totalSeconds, k.total);
        }
    }
    // A variable that was not set is removed again, since an empty TZ is not the same as none.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// A reading the clocks skipped, with the last second that existed before it, the first after it,
// and the offsets on the two sides.
struct Gap {
    const char* what;
    const char* zone;
    LocalTime local;
    LocalTime before, after;
    int offsetBefore, offsetAfter;
};

// New York in 2050 asks for 02:00:00 itself, the first second that is missing. Kathmandu's gap is
// a quarter of an hour and starts at midnight of New Year, so the reading before it lies in the
// previous day, month and year.
TEST(ZoneOffsets, SpringForwardGapOffersTheNearestReadings) {
    // clang-format off
    const Gap gaps[] = {
        {"New York 2021",        "America/New_York", {2021, 3, 14, 2, 30, 0}, {2021, 3, 14, 1, 59, 59}, {2021, 3, 14, 3, 0, 0}, -5 * H, -4 * H},
        {"New York 2050 (rule)", "America/New_York", {2050, 3, 13, 2, 0, 0},  {2050, 3, 13, 1, 59, 59}, {2050, 3, 13, 3, 0, 0}, -5 * H, -4 * H},
        {"London into BDST",     "Europe/London",    {1941, 5, 4, 2, 15, 0},  {1941, 5, 4, 1, 59, 59},  {1941, 5, 4, 3, 0, 0},  1 * H,  2 * H},
        {"Kathmandu 1986",       "Asia/Kathmandu",   {1986, 1, 1, 0, 5, 0},   {1985, 12, 31, 23, 59, 59}, {1986, 1, 1, 0, 15, 0}, 5 * H + 1800, 5 * H + 2700},
    };
    // clang-format on
    for (const Gap& g : gaps) {
        SCOPED_TRACE(g.what);
        const OffsetResult r = OffsetAt(g.zone, g.local);
        ASSERT_EQ(r.status, Status::gap);
        EXPECT_EQ(r.before, g.before);
        EXPECT_EQ(r.after, g.after);
        // In a gap offset is the one in force before the change, and later the one after it.
        EXPECT_EQ(r.offset.totalSeconds, g.offsetBefore);
        EXPECT_EQ(r.later.totalSeconds, g.offsetAfter);
        EXPECT_FALSE(r.message.empty());
        // The readings offered exist.
        EXPECT_EQ(OffsetAt(g.zone, r.before).status, Status::unique);
        EXPECT_EQ(OffsetAt(g.zone, r.after).status, Status::unique);
    }
}

// The larger offset east is the earlier instant, so summer time comes first: in New York 01:30 EDT
// is 05:30 UTC and 01:30 EST is 06:30 UTC. Callers that want the second occurrence take later.
TEST(ZoneOffsets, RepeatedReadingGivesSummerTimeFirst) {
    struct Repeat {
        const char* zone;
        LocalTime local;
        int first, second;
        const char* firstAbbreviation;
    };
    // clang-format off
    const Repeat repeats[] = {
        {"America/New_York", {2021, 11, 7, 1, 30, 0},  -4 * H, -5 * H, "EDT"},
        {"Europe/London",    {2050, 10, 30, 1, 30, 0}, 1 * H,  0,      "BST"},   // past the files: the rule
        {"Europe/Moscow",    {1985, 9, 29, 2, 30, 0},  4 * H,  3 * H,  "MSD"},
        {"Australia/Sydney", {2030, 4, 7, 2, 30, 0},   11 * H, 10 * H, "AEDT"},
    };
    // clang-format on
    for (const Repeat& c : repeats) {
        SCOPED_TRACE(c.zone);
        const OffsetResult r = OffsetAt(c.zone, c.local);
        ASSERT_EQ(r.status, Status::ambiguous);
        EXPECT_EQ(r.offset.totalSeconds, c.first);
        EXPECT_TRUE(r.offset.dst);
        EXPECT_EQ(r.offset.abbreviation, c.firstAbbreviation);
        EXPECT_EQ(r.later.totalSeconds, c.second);
        EXPECT_FALSE(r.later.dst);
    }
}

TEST(ZoneOffsets, RefusesUnknownZonesAndImpossibleReadings) {
    for (const char* zone : {"", "Mars/Olympus_Mons", "../../etc/passwd", "Europe/London\n"}) {
        // The reading is a valid one, so the refusal can come from the zone name alone. Names must
        // match exactly: a trailing newline is enough to make one unknown.
        const OffsetResult r = OffsetAt(zone, {2000, 1, 1, 0, 0, 0});
        EXPECT_EQ(r.status, Status::unknownZone) << zone;
        EXPECT_FALSE(r.message.empty());
        EXPECT_FALSE(ZoneExists(zone));
    }
    EXPECT_TRUE(ZoneExists("Europe/Kyiv"));
    // Each reading has one field out of range: 29 February of a common year, month 13, hour 24,
    // minute 60, day 0, second -1. OffsetAt refuses them and does not roll them over into a
    // neighbouring date.
    for (const LocalTime& t :
         {LocalTime{2021, 2, 29, 0, 0, 0}, LocalTime{2021, 13, 1, 0, 0, 0}, LocalTime{2021, 1, 1, 24, 0, 0},
          LocalTime{2021, 1, 1, 0, 60, 0}, LocalTime{2021, 1, 0, 0, 0, 0}, LocalTime{2021, 1, 1, 0, 0, -1}}) {
        EXPECT_EQ(OffsetAt("Europe/London", t).status, Status::invalidTime) << t.month << "/" << t.day;
    }
}

TEST(ZoneOffsets, FollowsTheChartsCalendar) {
    // 1500 was a leap year of the Julian calendar; 1582 skipped from 4 to 15 October.
    EXPECT_EQ(OffsetAt("Europe/Rome", {1500, 2, 29, 12, 0, 0}).status, Status::unique);
    EXPECT_EQ(OffsetAt("Europe/Rome", {1582, 10, 4, 12, 0, 0}).status, Status::unique);
    EXPECT_EQ(OffsetAt("Europe/Rome", {1582, 10, 15, 12, 0, 0}).status, Status::unique);
    // 1700 is divisible by 100 but not by 400, so it has no 29 February once the Gregorian
    // calendar holds.
    EXPECT_EQ(OffsetAt("Europe/Rome", {1700, 2, 29, 12, 0, 0}).status, Status::invalidTime);
}

TEST(ZoneOffsets, EveryYearOfTheChartGivesAnOffset) {
    for (const char* zone :
         {"Europe/London", "America/New_York", "Australia/Sydney", "Asia/Kolkata", "Etc/UTC"}) {
        // Steps of 37 years give 541 samples a zone. As 37 is odd, they fall on leap years and
        // common years alike.
        for (int year = -9998; year <= 9999; year += 37) {
            const OffsetResult r = OffsetAt(zone, {year, 6, 30, 12, 0, 0});
            ASSERT_EQ(r.status, Status::unique) << zone << " " << year << ": " << r.message;
            EXPECT_LE(std::abs(r.offset.totalSeconds), 15 * H);
            if (year < 1800) {
                // Four of these zones had no standard time before 1800; Etc/UTC has no local mean
                // time at all. The string is built so that the texts are compared, not the
                // pointers.
                EXPECT_EQ(r.offset.lmt, std::string(zone) != "Etc/UTC") << zone << " " << year;
            }
        }
    }
}

TEST(ZoneOffsets, DatabaseVersionIsKnown) {
    // "2025b": the year and a letter.
    const std::string version = TzdbVersion();
    // An assertion, because version[4] is read below and must exist.
    ASSERT_GE(version.size(), 5u) << version;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[i]))) << version;
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(version[4]))) << version;
}

}  // namespace
}  // namespace qz::places
