// Chart places from the atlas and their clocks from the zone database: the record's zone to the
// second, the texts the dialogs and qzchart show, the zone that follows a new date, and the atlas
// fields of ApplyFields.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "chart/compute.h"
#include "chart/cp1251.h"
#include "chart/fields.h"
#include "chart/qzdoc.h"
#include "events/clock.h"
#include "places/chart_place.h"

namespace qz::places {
namespace {

using chart::CQZDoc;
using chart::Side;

// Opened on the first call and held by a static pointer, so the tests here share one atlas and the
// reference stays valid until the program ends.
const Atlas& TheAtlas() {
    static const std::unique_ptr<Atlas> atlas = [] {
        AtlasError error;
        auto a = Atlas::Open(QZ_TEST_ATLAS, &error);
        if (!a) ADD_FAILURE() << error.path << ": " << error.message;
        return a;
    }();
    return *atlas;
}

// Takes the first hit of a search. When nothing matches, the expectation fails with the query and
// an empty Place comes back, so front() is not called on an empty vector.
Place Best(const std::string& query) {
    const std::vector<Place> found = TheAtlas().Search(query, {"", 1});
    EXPECT_FALSE(found.empty()) << query;
    return found.empty() ? Place{} : found.front();
}

// Era 0 is the common era and 1 is BC. The zone and flags keep the values of a new MomentData, so
// assigning the result to a chart replaces the old clock together with the old date.
chart::MomentData Moment(int year, int month, int day, int hour, int minute, int second = 0, int era = 0) {
    chart::MomentData m;
    m.nYear = year;
    m.nMonth = month;
    m.nDay = day;
    m.nHour = hour;
    m.nMinute = minute;
    m.nSecond = second;
    m.nEra = era;
    return m;
}

// A record holds the zone as a float of hours. Every whole-second offset of the chart's range comes
// back from it to the second, within 4 ms: a float keeps 24 bits, 14 hours to 2^-20 h (3.4 ms).
TEST(RecordClock, EveryWholeSecondOffsetSurvivesTheFloatZone) {
    double worst = 0.0;
    for (int s = -12 * 3600; s <= 14 * 3600; ++s) {
        // The division is done in double and narrowed once. Near 14 hours neighbouring floats lie
        // 3.4 ms apart, so rounding to the nearest moves a value by at most 1.7 ms, far from the
        // half second at which lround would give another second.
        const float stored = static_cast<float>(s / 3600.0);
        const double back = static_cast<double>(stored) * 3600.0;
        ASSERT_EQ(std::lround(back), s) << s;
        worst = std::max(worst, std::fabs(back - s));
    }
    EXPECT_LT(worst, 0.004);
    // And through the record: Amsterdam's +0:19:32 of 1937 as the computation takes it.
    CQZDoc doc;
    doc.m_natal = Moment(1937, 1, 15, 12, 0);
    // 19 min 32 s is 19 * 60 + 32 = 1172 seconds. The zone is set on the place in hours; dZone is
    // read after ComputeChart, which carries it over to the moment.
    doc.SetZoneEast(doc.m_natalPlace, 1172 / 3600.0);
    chart::ComputeChart(doc);
    EXPECT_EQ(std::lround(doc.m_natal.dZone * 3600.0), 1172);
    EXPECT_LT(std::fabs(doc.m_natal.dZone * 3600.0 - 1172.0), 1e-3);
}

// The record has a zone and a flag worth exactly one hour, and ClockFor must split the database's
// offset between them. Lord Howe shows that the zone is not simply standard time: the total is 11
// h and standard time 10.5 h, so with the flag set the zone has to be 10.
TEST(RecordClock, ZoneAndFlagGiveTheDatabasesOffset) {
    struct Case {
        const char* zone;
        chart::MomentData moment;
        double zoneEast;
        int dst, lmt;
    };
    // At 240 seconds a degree, 37°37′ east is 37 * 240 + 37 * 4 = 9028 seconds, the zone expected
    // for 1850. The database's own mean time for Moscow is 9017 seconds, so that case tells the
    // two apart.
    chart::PlaceData moscow;
    moscow.nLonDeg = 37;
    moscow.nLonMin = 37;
    // clang-format off
    const Case cases[] = {
        {"Europe/London",      Moment(1941, 6, 15, 12, 0),  1.0,          1, 0},  // double summer time
        {"Asia/Kolkata",       Moment(1943, 5, 1, 12, 0),   5.5,          1, 0},
        {"Australia/Lord_Howe", Moment(2020, 1, 15, 12, 0), 10.0,         1, 0},  // a half-hour save
        {"Pacific/Honolulu",   Moment(1940, 6, 1, 12, 0),   -10.5,        0, 0},
        {"Europe/Moscow",      Moment(1850, 1, 1, 12, 0),   9028 / 3600.0, 0, 1}, // the place's own LMT
    };
    // clang-format on
    for (const Case& c : cases) {
        const OffsetResult r = OffsetForMoment(c.zone, c.moment);
        ASSERT_EQ(r.status, OffsetResult::Status::unique) << c.zone;
        const RecordClock clock = ClockFor(r.offset, moscow);
        EXPECT_DOUBLE_EQ(clock.zoneEast, c.zoneEast) << c.zone;
        EXPECT_EQ(clock.dst, c.dst) << c.zone;
        EXPECT_EQ(clock.lmt, c.lmt) << c.zone;
        EXPECT_TRUE(clock.inRange) << c.zone;
        // Under local mean time the zone comes from the place's longitude and need not add up to
        // the database's total, so that case is left out of the sum.
        if (!clock.lmt) {
            EXPECT_EQ(std::lround((clock.zoneEast + clock.dst) * 3600.0), r.offset.totalSeconds) << c.zone;
        }
    }
}

TEST(ChartMoment, TheZoneDatabaseSeesTheDayTheChartComputes) {
    // 31 February is 3 March to the chart's calendar, and so to the zone lookup.
    EXPECT_EQ(LocalTimeOf(Moment(1990, 2, 31, 10, 0)), (LocalTime{1990, 3, 3, 10, 0, 0}));
    // LocalTime counts 1 BC as year 0, so 44 BC becomes 1 - 44 = -43. SetMomentTo below makes the
    // same change in reverse.
    EXPECT_EQ(LocalTimeOf(Moment(44, 3, 15, 12, 0, 0, 1)), (LocalTime{-43, 3, 15, 12, 0, 0}));
    EXPECT_EQ(LocalTimeOf(Moment(1582, 10, 4, 0, 0)), (LocalTime{1582, 10, 4, 0, 0, 0}));
    chart::MomentData m;
    SetMomentTo(m, LocalTime{-43, 3, 15, 1, 2, 3});
    EXPECT_EQ(m.nYear, 44);
    EXPECT_EQ(m.nEra, 1);
    EXPECT_EQ(m.nSecond, 3);
    EXPECT_EQ(DateText(Moment(44, 3, 15, 12, 0, 0, 1)), "15 March 44 BC");
    EXPECT_EQ(DateText(Moment(1990, 7, 4, 12, 0)), "4 July 1990");
}

// Seconds appear when the offset has them, the minus sign is U+2212, and Kolkata in 1943, whose
// abbreviation is a bare number, gets the plain words "summer time". The texts are compared whole,
// so a change of wording has to be made here too.
TEST(ClockTexts, SayWhatTheDatabaseGave) {
    struct Case {
        const char* zone;
        chart::MomentData moment;
        const char* text;
    };
    chart::PlaceData place;
    place.nLonDeg = 37;
    place.nLonMin = 37;
    const Case cases[] = {
        {"Europe/London", Moment(1990, 7, 4, 12, 0), "UTC+01:00, British Summer Time, on 4 July 1990"},
        {"Europe/London", Moment(1941, 6, 15, 12, 0),
         "UTC+02:00, British Double Summer Time, on 15 June 1941"},
        {"Europe/London", Moment(1970, 1, 15, 12, 0), "UTC+01:00, British Standard Time, on 15 January 1970"},
        {"Europe/Amsterdam", Moment(1937, 1, 15, 12, 0),
         "UTC+00:19:32, Amsterdam Mean Time, on 15 January 1937"},
        {"Pacific/Honolulu", Moment(1940, 6, 1, 12, 0),
         "UTC\u221210:30, Hawaii Standard Time, on 1 June 1940"},
        {"Asia/Kolkata", Moment(1943, 5, 1, 12, 0), "UTC+06:30, summer time, on 1 May 1943"},
        {"Asia/Kolkata", Moment(2000, 5, 1, 12, 0), "UTC+05:30, India Standard Time, on 1 May 2000"},
        {"Europe/Moscow", Moment(1985, 7, 1, 12, 0), "UTC+04:00, Moscow Summer Time, on 1 July 1985"},
        {"Europe/Moscow", Moment(1850, 1, 1, 12, 0),
         "UTC+02:30:28, local mean time of the place's longitude 37\u00B037\u2032E, on 1 January 1850 (the "
         "time "
         "zone database has no standard time here then)"},
    };
    for (const Case& c : cases) {
        const OffsetResult r = OffsetForMoment(c.zone, c.moment);
        ASSERT_EQ(r.status, OffsetResult::Status::unique) << c.zone;
        EXPECT_EQ(DescribeClock(r.offset, c.zone, c.moment, place), c.text);
    }
    // The missing hour ran from 01:00 to 02:00. The message needs both edges from the result: the
    // last reading before the change and the first after it, each with its own abbreviation.
    const OffsetResult gap = OffsetForMoment("Europe/London", Moment(2020, 3, 29, 1, 30));
    ASSERT_EQ(gap.status, OffsetResult::Status::gap);
    EXPECT_EQ(GapMessage(gap, "Europe/London", Moment(2020, 3, 29, 1, 30)),
              "01:30:00 on 29 March 2020 did not exist in Europe/London: the clocks went from 00:59:59 (GMT) "
              "straight to 02:00:00 (BST)");
}

TEST(AtlasPlaces, ChoiceAndPlaceTexts) {
    const Place london = Best("London");
    EXPECT_EQ(
        ChoiceText(london, false),
        "London, England, United Kingdom \u00B7 51\u00B030\u2032N 0\u00B007\u2032W \u00B7 Europe/London");
    // The record's text is in code page 1251 and is turned into UTF-8 to match the literal. The
    // plain Latin results below are the same bytes in both encodings and need no conversion.
    EXPECT_EQ(chart::Cp1251ToUtf8(RecordPlaceText(london, false)), "London, England, United Kingdom");
    const chart::PlaceData p = PlaceCoordinates(london);
    EXPECT_EQ(p.nPlaceIndex, -1);
    EXPECT_EQ(CoordinatesText(p), "51\u00B030\u2032N 0\u00B007\u2032W");
    // Letters the code page lacks become plain ones; Russian names where the query was Cyrillic.
    EXPECT_EQ(RecordPlaceText(Best("sao paulo"), false), "Sao Paulo, Sao Paulo, Brazil");
    EXPECT_EQ(RecordPlaceText(Best("Paris"), false), "Paris, Ile-de-France, France");
    const Place moscow = Best("Москва");
    EXPECT_EQ(moscow.zone, "Europe/Moscow");
    EXPECT_TRUE(HasCyrillic("Москва"));
    EXPECT_FALSE(HasCyrillic("Moskva"));
    EXPECT_EQ(chart::Cp1251ToUtf8(RecordPlaceText(moscow, true)), "Москва, " + moscow.countryNameRu);
    EXPECT_EQ(ChoiceText(moscow, true).rfind("Москва, ", 0), 0u);
    const Place sydney = Best("Sydney");
    // The degree sign takes two bytes in UTF-8, so six bytes reach to the end of the minutes. The
    // degrees stay positive; the hemisphere is in the bSouth flag.
    EXPECT_EQ(CoordinatesText(PlaceCoordinates(sydney)).substr(0, 6), "33\u00B052");
    EXPECT_EQ(PlaceCoordinates(sydney).bSouth, 1);
}

// A chart from the atlas keeps its zone name, so that a new date gives the zone again.
TEST(AtlasClock, TheZoneFollowsTheDate) {
    CQZDoc doc;
    doc.NewDocumentAt(1173103629);
    // This stores the atlas id and the zone name as a link in the chart. SetClockFromAtlas works
    // from that link, so the place has to be set first.
    SetAtlasPlace(doc, Side::Birth, Best("London"), false);
    EXPECT_EQ(doc.m_extension.natalAtlas, (chart::AtlasLink{2643743, "Europe/London"}));
    struct Step {
        chart::MomentData moment;
        int total;  // the effective zone, seconds east
        int dst;
    };
    // The local mean time step has to stay last, because nLmt is checked after the loop. Its -28
    // is 7 minutes of longitude west at 4 seconds each.
    const Step steps[] = {
        {Moment(1990, 7, 4, 12, 0), 3600, 1},
        {Moment(1990, 12, 25, 12, 0), 0, 0},
        {Moment(1941, 6, 15, 12, 0), 7200, 1},
        {Moment(1800, 1, 1, 12, 0), -28, 0},  // local mean time of 0°07′W
    };
    for (const Step& s : steps) {
        doc.m_natal = s.moment;
        // The clock is set first and the chart computed after it, since dZone is the effective
        // zone with the summer hour included: in July 1990 a zone of 0 and a flag of 1 give 3600
        // seconds.
        const ClockUpdate u = SetClockFromAtlas(doc, Side::Birth);
        ASSERT_TRUE(u.used) << u.message;
        chart::ComputeChart(doc);
        EXPECT_EQ(std::lround(doc.m_natal.dZone * 3600.0), s.total) << s.moment.nYear;
        EXPECT_EQ(doc.m_natal.nDst, s.dst) << s.moment.nYear;
    }
    EXPECT_EQ(doc.m_natal.nLmt, 1);
    // A reading that happened twice: summer time first, standard time when asked.
    doc.m_natal = Moment(2020, 10, 25, 1, 30);
    // 01:30 came at 00:30 UTC on BST and again at 01:30 UTC on GMT. Without a third argument the
    // earlier one is taken.
    ASSERT_TRUE(SetClockFromAtlas(doc, Side::Birth).used);
    EXPECT_EQ(doc.m_natal.nDst, 1);
    ASSERT_TRUE(SetClockFromAtlas(doc, Side::Birth, Repeated::later).used);
    EXPECT_EQ(doc.m_natal.nDst, 0);
    // One that did not exist leaves the record as it was.
    const CQZDoc before = doc;
    // The copy above was made while the record stood on GMT from the later reading, and the
    // refused update must leave that zone alone. It is read from the place, because the chart has
    // not been computed again.
    doc.m_natal = Moment(2020, 3, 29, 1, 30);
    const ClockUpdate gap = SetClockFromAtlas(doc, Side::Birth);
    EXPECT_FALSE(gap.used);
    EXPECT_EQ(gap.result.status, OffsetResult::Status::gap);
    EXPECT_EQ(doc.ZoneEast(doc.m_natalPlace), before.ZoneEast(before.m_natalPlace));
    EXPECT_EQ(doc.m_natal.nDst, before.m_natal.nDst);
}

TEST(AtlasClock, SteppingFollowsTheZoneHistory) {
    CQZDoc doc;
    doc.NewDocumentAt(1173103629);
    SetAtlasPlace(doc, Side::Transit, Best("London"), false);
    doc.m_transit = Moment(2024, 3, 31, 0, 30);
    ASSERT_TRUE(SetClockFromAtlas(doc, Side::Transit).used);
    chart::ComputeChart(doc);
    const events::ZoneHistory history = ZoneHistoryOf(doc, Side::Transit);
    ASSERT_TRUE(history);
    // An hour on from 00:30 GMT is 02:30 BST: the clocks went forward at 01:00.
    ASSERT_TRUE(events::StepMoment(doc, events::Which::kTransit, events::StepSize::kHour, 1, history));
    // 00:30 GMT and an hour make 01:30 UTC, which BST reads as 02:30. The flag carries the change
    // and the place's zone stays 0.
    EXPECT_EQ(events::IsoText(events::ReadingOf(doc.m_transit)), "2024-03-31T02:30:00");
    EXPECT_EQ(doc.m_transit.nDst, 1);
    EXPECT_EQ(doc.ZoneEast(doc.m_transitPlace), 0.0f);
    // A month of a year back is the same clock reading, on GMT.
    ASSERT_TRUE(events::StepMoment(doc, events::Which::kTransit, events::StepSize::kMonth, -1, history));
    // February has no day 31, so the step stops at the last day of the month. It does not run over
    // into March, as LocalTimeOf does with such a date.
    EXPECT_EQ(events::IsoText(events::ReadingOf(doc.m_transit)), "2024-02-29T02:30:00");
    EXPECT_EQ(doc.m_transit.nDst, 0);
    // Before the zone's standard time, local mean time of the place's own longitude (0°07′W: -28 s).
    ASSERT_TRUE(events::SetMomentInstant(doc, events::Which::kTransit,
                                         events::ClockSeconds({1800, 1, 1, 12, 0, 0}), history));
    EXPECT_EQ(doc.m_transit.nLmt, 1);
    EXPECT_EQ(events::IsoText(events::ReadingOf(doc.m_transit)), "1800-01-01T11:59:32");
    // A place typed by hand has no history: its zone holds.
    EXPECT_FALSE(ZoneHistoryOf(doc, Side::Birth));
}

// ApplyFields with the atlas: what qzchart's --city and --tz do.
class AtlasFields : public ::testing::Test {
  protected:
    // Parses the pairs in order, applies them to a chart made at a fixed instant and computes it,
    // so that dZone can be read at once. A null text is an option without a value, such as no-dst.
    // A FieldError passes through to the caller, which RefusalsNameTheirField relies on.
    CQZDoc Apply(const std::vector<std::pair<const char*, const char*>>& fields,
                 std::vector<std::string>* notes = nullptr) {
        chart::FieldValues values;
        for (const auto& [name, text] : fields) {
            chart::ParseField(*chart::FindField(name),
                              text ? std::optional<std::string_view>(text) : std::nullopt, values);
        }
        CQZDoc doc;
        doc.NewDocumentAt(1173103629);
        const FieldLookup lookup(&TheAtlas(), "no atlas");
        chart::ApplyFields(values, doc, &lookup, notes);
        chart::ComputeChart(doc);
        return doc;
    }
};

TEST_F(AtlasFields, TypedCoordinatesTakeTheZoneOfTz) {
    const CQZDoc doc = Apply({{"lat", "43n07"},
                              {"lon", "131e54"},
                              {"tz", "Asia/Vladivostok"},
                              {"date", "2012-01-15"},
                              {"transit-date", "2016-07-01"}});
    EXPECT_EQ(doc.m_natalPlace.nPlaceIndex, -1);
    EXPECT_EQ(doc.m_natal.dZone, 11.0);
    EXPECT_EQ(doc.m_transit.dZone, 10.0);
    // The id is 0 because the coordinates were typed. The zone name is still kept, and natal and
    // transit share it although their dates give different offsets.
    EXPECT_EQ(doc.m_extension.natalAtlas, (chart::AtlasLink{0, "Asia/Vladivostok"}));
    EXPECT_EQ(doc.m_extension.transitAtlas, doc.m_extension.natalAtlas);
}

TEST_F(AtlasFields, TypedOptionsWinAndSaySo) {
    std::vector<std::string> notes;
    const CQZDoc doc = Apply(
        {{"city", "London"}, {"date", "1941-06-15"}, {"time", "12:00"}, {"zone", "0"}, {"no-dst", nullptr}},
        &notes);
    EXPECT_EQ(doc.m_natal.dZone, 0.0);
    // The atlas id stays and the zone name is dropped, so that a later date cannot bring the
    // database's offset back over the typed one.
    EXPECT_EQ(doc.m_extension.natalAtlas, (chart::AtlasLink{2643743, ""}));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              "--zone and --no-dst win over the time zone database (Europe/London: UTC+02:00, British Double "
              "Summer "
              "Time, on 15 June 1941): the chart keeps zone 0 and no zone name for this place");
    // What agrees with the database is no override.
    notes.clear();
    // In July 1990 zone 0 with the flag makes +1 h, which is British Summer Time, so the zone name
    // is kept and no note is written.
    const CQZDoc agreed =
        Apply({{"city", "London"}, {"date", "1990-07-04"}, {"dst", nullptr}, {"zone", "0"}}, &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(agreed.m_extension.natalAtlas.zone, "Europe/London");
    // Coordinates typed with a city keep its name and clock.
    notes.clear();
    // Only the latitude is typed. The id becomes 0, as the point is no longer the atlas's London,
    // but the zone name remains and still gives the summer offset.
    const CQZDoc moved = Apply({{"city", "London"}, {"lat", "51n00"}, {"date", "1990-07-04"}}, &notes);
    EXPECT_EQ(moved.m_natalPlace.nLatDeg, 51);
    EXPECT_EQ(moved.m_natalPlace.nLatMin, 0);
    EXPECT_EQ(moved.m_natal.dZone, 1.0);
    EXPECT_EQ(moved.m_extension.natalAtlas, (chart::AtlasLink{0, "Europe/London"}));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "--lat wins over the coordinates of London, England, United Kingdom");
}

// Each case pairs refused options with the field the error names and its exact text. The field
// matters where two options clash: city is named for city with place, and no-dst for dst with
// no-dst. A gap in the transit names transit-time, not time.
TEST_F(AtlasFields, RefusalsNameTheirField) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> fields;
        const char* field;
        const char* error;
    };
    const Case cases[] = {
        {{{"city", "London"}, {"date", "2020-03-29"}, {"time", "01:30"}},
         "time",
         "01:30:00 on 29 March 2020 did not exist in Europe/London: the clocks went from 00:59:59 (GMT) "
         "straight to "
         "02:00:00 (BST)"},
        {{{"city", "London"}, {"transit-date", "2020-03-29"}, {"transit-time", "01:30"}},
         "transit-time",
         "01:30:00 on 29 March 2020 did not exist in Europe/London: the clocks went from 00:59:59 (GMT) "
         "straight to "
         "02:00:00 (BST)"},
        {{{"city", "qqqxxzz"}}, "city", "no place of the atlas matches 'qqqxxzz'"},
        {{{"city", "London"}, {"place", "Москва"}},
         "city",
         "give the place by --city or by --place, not both"},
        {{{"tz", "Mars/Olympus_Mons"}}, "tz", "unknown time zone \"Mars/Olympus_Mons\""},
        {{{"dst", nullptr}, {"no-dst", nullptr}}, "no-dst", "contradicts --dst; give one of them"},
    };
    for (const Case& c : cases) {
        try {
            // Returning from here means the options were accepted. That is recorded as a failure
            // without leaving the loop, so the remaining cases still run.
            Apply(c.fields);
            ADD_FAILURE() << c.error << ": accepted";
        } catch (const chart::FieldError& e) {
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

}  // namespace
}  // namespace qz::places
