// The event search: the moments at which a chart's own quantities change. A body enters a sign, a
// nakshatra, a pada or a part of a divisional chart; a planet turns retrograde or direct; the Lagna of
// a place moves on; a Vimsottari period of the natal chart begins; the Moon reaches a tithi. Every
// moment is found to the second, and none is missed: each body's quantity is followed between
// instants that its largest speed proves free of crossings.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/qzdoc.h"
#include "events/clock.h"

namespace qz::events {

enum class EventKind { kSign, kNakshatra, kPada, kVarga, kStation, kDasa, kTithi };
inline constexpr int kEventKindCount = 7;

// The bodies of the search: m_bodies indices 0 (the Lagna) .. 12 (Pluto).
inline constexpr int kEventBodyCount = 13;

// What to look for.
struct EventQuery {
    EventKind kind = EventKind::kSign;
    // A body 0..12 for the kinds of a body (sign .. station); -1: every body the kind applies to. Dasas
    // and tithis have no body to choose.
    int body = -1;
    // kVarga: the chart entry 1..24 (D-1 .. D-150).
    int varga = 9;
    // Only the events that enter this index (Event::index); -1: any. For a dasa, a level: 0 a dasa
    // begins, 1 a bhukti or a dasa, 2 any period.
    int target = -1;
};

struct Event {
    EventKind kind = EventKind::kSign;
    // The body; for a dasa the lord (an m_bodies index) of the largest period that begins; for a tithi
    // the Moon.
    int body = 0;
    int varga = 0;  // kVarga: the chart entry 1..24
    // What is entered, 0-based: the sign, the nakshatra, the pada of the zodiac (nakshatra * 4 + pada),
    // the sign of the divisional chart, the tithi (lunar day 0..29); for a station 0 retrograde and 1
    // direct; for a dasa the level of the largest period that begins (0 dasa, 1 bhukti, 2 antardasa).
    int index = 0;
    // A dasa: the Vimsottari lords (sequence indices 0 Ketu .. 8 Mercury) of its dasa, bhukti and
    // antardasa.
    int lords[3] = {0, 0, 0};
    // The first whole second of universal time at which the new state holds.
    Instant at = 0;
};

// Whether the kind has events for the body: the Lagna, the Sun and the Moon never station, and the
// engine's mean nodes never do either (the true node does).
bool KindAppliesTo(const chart::CQZDoc& doc, EventKind kind, int body);

// The span Next and Previous search before they give up: 300 years, a little more than Pluto's circuit.
inline constexpr Instant kDefaultSearchSpan = Instant{300} * 36525 * kSecondsPerDay / 100;

class EventSearch {
  public:
    // The sky of a computed chart: its engine and ayanamsa, its natal dasas, and the Lagna of its
    // transit place.
    explicit EventSearch(const chart::CQZDoc& doc);
    // The same with the Lagna of another place (east longitude and north latitude, degrees).
    EventSearch(const chart::CQZDoc& doc, double eastLon, double lat);

    // Every event of the queries at the seconds [from, to), in time order; events of one second in the
    // order of the queries, then of the bodies.
    std::vector<Event> Scan(std::span<const EventQuery> queries, Instant from, Instant to) const;

    // The first event after the instant `after`, or the last before `before`, within `span`.
    std::optional<Event> Next(const EventQuery& query, Instant after,
                              Instant span = kDefaultSearchSpan) const;
    std::optional<Event> Previous(const EventQuery& query, Instant before,
                                  Instant span = kDefaultSearchSpan) const;

    // The quantities the search follows, as it computes them (for tests and tools): a body's sidereal
    // longitude (the Lagna at the search's place), its speed in degrees per day from an hour either
    // side, and the Moon's distance from the Sun (degrees, [0, 360)).
    double Longitude(int body, Instant t) const;
    double Speed(int body, Instant t) const;
    double Elongation(Instant t) const;

    // The index a kind gives a longitude (or, for a tithi, an elongation; for a station a speed): what
    // Event::index holds after the event.
    static int IndexOf(EventKind kind, int varga, double value);
    // The Vimsottari period (lords of dasa, bhukti and antardasa) running at an instant, and the
    // instants the periods of each level begin between two instants.
    struct Period {
        int lords[3];
        Instant begins[3];  // when the dasa, the bhukti and the antardasa running began
    };
    Period PeriodAt(Instant t) const;

  private:
    const chart::CQZDoc& doc_;
    double eastLon_, lat_;
};

// The word of a kind as qzchart names it: "sign", "nakshatra", "pada", "varga:9", "station", "dasa",
// "tithi".
std::string KindWord(EventKind kind, int varga);
// What happened, in English: "Moon enters Rohini", "Mercury turns retrograde", "Saturn-Venus bhukti
// begins", "Moon reaches tithi 5 (Shukla Panchami)".
std::string DescribeEvent(const Event& e);
// The divisor N of a chart entry 1..24 (D-N), and the entry of a divisor (0 for none).
int VargaDivisor(int varga);
int VargaOfDivisor(int divisor);

}  // namespace qz::events
