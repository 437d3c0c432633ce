// A chart's places from the world atlas and their clocks from the time zone database: the coordinates,
// place text, zone, daylight saving and local mean time of a chart record, and the texts that say so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chart/fields.h"
#include "chart/qzdoc.h"
#include "events/clock.h"
#include "places/atlas.h"
#include "places/zones.h"

namespace qz::places {

// The clock reading of a chart moment as the zone database takes it: the day the chart computes with
// (31 February is 3 March, as the chart's calendar makes it), the year astronomical.
LocalTime LocalTimeOf(const chart::MomentData& moment);

// Sets a chart moment's date and time to a clock reading (the era from the astronomical year).
void SetMomentTo(chart::MomentData& moment, const LocalTime& local);

// The offset of zone at a chart moment.
OffsetResult OffsetForMoment(std::string_view zone, const chart::MomentData& moment);

// The clock parts of a chart record for one offset of the database.
struct RecordClock {
    // Hours east of Greenwich, a whole number of seconds: the database's offset less the hour of the
    // DST flag (zone + flag is the offset, double summer time too), or with local mean time the
    // place's own longitude / 15, which the chart then uses.
    double zoneEast = 0.0;
    int dst = 0;
    int lmt = 0;
    bool inRange = true;  // the zone fits the chart's -12..14 hours
};
RecordClock ClockFor(const ZoneOffset& offset, const chart::PlaceData& place);

// Writes a clock into a side's place (through SetZoneEast) and moment.
void SetRecordClock(chart::CQZDoc& doc, chart::Side side, const RecordClock& clock);

// "UTC+01:00", "UTC−10:30", "UTC+00:19:32" (seconds only when there are some; U+2212 for minus).
std::string UtcOffsetText(int secondsEast);
// "01:30:00".
std::string ClockText(const LocalTime& local);
// "4 July 1990", "15 March 44 BC": the date of a chart moment.
std::string DateText(const chart::MomentData& moment);
// The name of an offset: "British Summer Time", "Moscow Time"; for an abbreviation the table does not
// know, "summer time", "double summer time" or "standard time", with the abbreviation when it is one.
std::string OffsetName(const ZoneOffset& offset, std::string_view zone);
// What a clock from the database is, for the dialogs and messages: "UTC+01:00, British Summer Time, on
// 4 July 1990"; with local mean time "UTC+02:30:28, local mean time of the place's longitude 37°37′E,
// on 1 January 1850 (the time zone database has no standard time here then)".
std::string DescribeClock(const ZoneOffset& offset, std::string_view zone, const chart::MomentData& moment,
                          const chart::PlaceData& place);

// The coordinates of an atlas place as a chart record holds them: whole arc-minutes, cut as atlases
// write them (London 51°30′N 0°07′W), index -1; the zone is left at 0.
chart::PlaceData PlaceCoordinates(const Place& place);
// "51°30′N 0°07′W".
std::string CoordinatesText(const chart::PlaceData& place);
// Whether a text has Cyrillic letters: the user then sees and gets the Russian names where there are.
bool HasCyrillic(std::string_view utf8);
// "London, England, United Kingdom", or in Russian "Москва, Российская Федерация" where the data have
// the place's Russian name.
std::string PlaceTitle(const Place& place, bool russian);
// A line of the search's completion: "London, England, United Kingdom · 51°30′N 0°07′W · Europe/London";
// in Russian "Москва, Россия · 55°45′N 37°37′E · Europe/Moscow".
std::string ChoiceText(const Place& place, bool russian);
// The chart's place text for an atlas place, in code page 1251: "London, England, United Kingdom", or
// "Москва, Россия"; letters the code page lacks become their plain Latin letters ("Sao Paulo").
std::string RecordPlaceText(const Place& place, bool russian);

// Fills a side's place from an atlas place: coordinates, index -1, place text, and the link (its id
// and zone). The zone is 0 until SetClockFromAtlas gives the clock.
void SetAtlasPlace(chart::CQZDoc& doc, chart::Side side, const Place& place, bool russian);

// The side's place and moment as given.
const chart::PlaceData& SidePlace(const chart::CQZDoc& doc, chart::Side side);
const chart::MomentData& SideMoment(const chart::CQZDoc& doc, chart::Side side);
const chart::AtlasLink& SideLink(const chart::CQZDoc& doc, chart::Side side);

// The zone database's clock for a side whose link has a zone: at a unique reading, or at a repeated one
// the first (summer time) or the later, it writes the clock and returns the offset used. A reading in
// a gap, an unknown zone or an offset outside the chart's zones leaves the record as it was; the
// result says which (and `message` why).
struct ClockUpdate {
    OffsetResult result;
    std::optional<ZoneOffset> used;  // set when the record was written
    std::string message;             // when it was not: one sentence for the user
};
enum class Repeated { first, later };
ClockUpdate SetClockFromAtlas(chart::CQZDoc& doc, chart::Side side, Repeated repeated = Repeated::first);

// The zone history of a side's place when its link names a zone: at each instant the database's offset
// as the chart records a clock (zone and DST flag, or local mean time of the place's longitude), for
// stepping the moment and reading the instants of events on its clock. Empty when the link has no zone:
// the record's own zone then holds at every instant. An instant at which the database has no offset, or
// one outside the chart's zones, keeps the offset the record has now.
events::ZoneHistory ZoneHistoryOf(const chart::CQZDoc& doc, chart::Side side);

// The message for a reading in a gap: "01:30:00 on 29 March 2020 did not exist in Europe/London: the
// clocks went from 00:59:59 (GMT) straight to 02:00:00 (BST)".
std::string GapMessage(const OffsetResult& result, std::string_view zone, const chart::MomentData& moment);

// The atlas for ApplyFields (qzchart's --city and --tz). Without an atlas --city is refused with
// unavailable as the reason; --tz needs only the zone database.
class FieldLookup : public chart::AtlasLookup {
  public:
    FieldLookup(const Atlas* atlas, std::string unavailable)
        : atlas_(atlas), unavailable_(std::move(unavailable)) {}
    std::string FindCity(std::string_view query, chart::PlaceData& place, std::string& name,
                         chart::AtlasLink& link) const override;
    std::string SetClock(chart::CQZDoc& doc, chart::Side side, bool later) const override;

  private:
    const Atlas* atlas_;
    std::string unavailable_;
};

}  // namespace qz::places
