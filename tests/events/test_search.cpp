// The event search against a brute-force scan: every body's quantities at every minute of a year, each
// change of a kind's index an event of that minute. The search must find the same events, one for one,
// each at a second inside the scan's minute, and each at the first second of its new state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "astro/angles.h"
#include "astro/engine.h"
#include "chart/compute.h"
#include "chart/dasa.h"
#include "chart/names.h"
#include "chart/vargas.h"
#include "events/search.h"

namespace qz::events {
namespace {

using chart::CQZDoc;

// Born 5 March 1975 14:07:09 at Kazan (zone 3); the transit place is Moscow.
CQZDoc Fixture(int engine = 0, int node = 0) {
    CQZDoc doc;
    doc.m_natalPlace = {-1, 55, 49, 49, 8, 0, 0, 3.0f};
    doc.m_natal.nYear = 1975;
    doc.m_natal.nMonth = 3;
    doc.m_natal.nDay = 5;
    doc.m_natal.nHour = 14;
    doc.m_natal.nMinute = 7;
    doc.m_natal.nSecond = 9;
    doc.m_transitPlace = {-1, 55, 45, 37, 37, 0, 0, 3.0f};
    doc.m_transit = doc.m_natal;
    doc.m_transit.nYear = 2024;
    doc.m_extension.engine = engine;
    doc.m_extension.node = node;
    chart::ComputeChart(doc);
    return doc;
}

// The bodies' longitudes at every minute, computed as the search computes them but one moment for all.
struct MinuteScan {
    Instant start;
    int minutes;
    std::vector<double> lon[kEventBodyCount];
    std::vector<bool> have;

    MinuteScan(const CQZDoc& doc, Instant from, int count, std::vector<int> bodies)
        : start(from), minutes(count) {
        const auto kind =
            doc.m_extension.engine == 1 ? astro::EngineKind::kPrecise : astro::EngineKind::kClassic;
        const auto node = doc.m_extension.node == 1 ? astro::NodeKind::kTrue : astro::NodeKind::kMean;
        const double eastLon = chart::PlaceLongitude(doc.m_transitPlace);
        const double lat = chart::PlaceLatitude(doc.m_transitPlace);
        static constexpr astro::Body kCalc[kEventBodyCount] = {
            astro::Body::kSun,     astro::Body::kSun,     astro::Body::kMoon,   astro::Body::kMars,
            astro::Body::kMercury, astro::Body::kJupiter, astro::Body::kVenus,  astro::Body::kSaturn,
            astro::Body::kRahu,    astro::Body::kKetu,    astro::Body::kUranus, astro::Body::kNeptune,
            astro::Body::kPluto};
        have.assign(kEventBodyCount, false);
        for (int b : bodies) {
            have[static_cast<std::size_t>(b)] = true;
            lon[b].resize(static_cast<std::size_t>(count) + 121);
        }
        // Minutes -60 .. count + 60: the speeds need an hour either side.
        for (int i = -60; i <= count + 60; ++i) {
            const double t = CenturiesOf(from + 60 * static_cast<Instant>(i));
            const astro::Engine& e = astro::EngineAt(kind, node, t);
            const astro::Moment m = e.MomentAt(t, doc.m_nAyanamsaType);
            for (int b : bodies) {
                astro::BodyPosition rec;
                if (b == 0) {
                    e.Ascendant(rec, e.FrameAt(t, doc.m_nAyanamsaType), eastLon, lat);
                } else {
                    e.Calc(kCalc[b], rec, m);
                }
                lon[b][static_cast<std::size_t>(i + 60)] = rec.dLon;
            }
        }
    }
    double Lon(int body, int minute) const { return lon[body][static_cast<std::size_t>(minute + 60)]; }
    double Speed(int body, int minute) const {
        double d = Lon(body, minute + 60) - Lon(body, minute - 60);
        d = astro::NormalizeDegrees(d);
        if (d >= 180.0) d -= 360.0;
        return d * 12.0;
    }
    Instant At(int minute) const { return start + 60 * static_cast<Instant>(minute); }
};

// An event as the minute scan sees it: kind, varga, body, index and the minute whose end it falls in.
using Key = std::tuple<int, int, int, int, int>;

Key KeyOf(const Event& e, const MinuteScan& scan) {
    const Instant since = e.at - scan.start;
    const int minute = static_cast<int>((since + 59) / 60);  // (t(m-1), t(m)] is minute m
    return {static_cast<int>(e.kind), e.varga, e.body, e.index, minute};
}

// The brute-force events of a kind for the given bodies.
std::vector<Key> BruteForce(const MinuteScan& scan, EventKind kind, int varga, const std::vector<int>& bodies,
                            const CQZDoc& doc) {
    std::vector<Key> keys;
    for (int b : bodies) {
        if (!KindAppliesTo(doc, kind, b)) continue;
        auto value = [&](int m) { return kind == EventKind::kStation ? scan.Speed(b, m) : scan.Lon(b, m); };
        int before = EventSearch::IndexOf(kind, varga, value(0));
        for (int m = 1; m <= scan.minutes; ++m) {
            const int now = EventSearch::IndexOf(kind, varga, value(m));
            if (now != before)
                keys.emplace_back(static_cast<int>(kind), kind == EventKind::kVarga ? varga : 0, b, now, m);
            before = now;
        }
    }
    return keys;
}

struct Tally {
    std::size_t events = 0;
    std::size_t matched = 0;
};

// Compares the search's events of one kind with the brute force's, one for one.
Tally Compare(const std::vector<Event>& found, const std::vector<Key>& brute, EventKind kind, int varga,
              const MinuteScan& scan, const std::string& what) {
    std::vector<Key> keys;
    for (const Event& e : found) {
        if (e.kind == kind && (kind != EventKind::kVarga || e.varga == varga)) keys.push_back(KeyOf(e, scan));
    }
    std::vector<Key> a = keys, b = brute;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<Key> onlySearch, onlyBrute;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlySearch));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyBrute));
    EXPECT_TRUE(onlySearch.empty() && onlyBrute.empty())
        << what << ": " << onlySearch.size() << " found only by the search, " << onlyBrute.size()
        << " only by the minute scan (of " << b.size() << ")"
        << (onlyBrute.empty() ? ""
                              : "; first missed: body " + std::to_string(std::get<2>(onlyBrute[0])) +
                                    " index " + std::to_string(std::get<3>(onlyBrute[0])) + " minute " +
                                    std::to_string(std::get<4>(onlyBrute[0])))
        << (onlySearch.empty() ? ""
                               : "; first extra: body " + std::to_string(std::get<2>(onlySearch[0])) +
                                     " index " + std::to_string(std::get<3>(onlySearch[0])) + " minute " +
                                     std::to_string(std::get<4>(onlySearch[0])));
    Tally t;
    t.events = b.size();
    t.matched = b.size() - onlyBrute.size();
    return t;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int b = first; b <= last; ++b) v.push_back(b);
    return v;
}

// Each event holds at its second and not at the second before.
void ExpectFirstSecond(const EventSearch& search, const std::vector<Event>& events) {
    int wrong = 0;
    for (const Event& e : events) {
        if (e.kind == EventKind::kDasa) continue;
        auto value = [&](Instant t) {
            if (e.kind == EventKind::kTithi) return search.Elongation(t);
            if (e.kind == EventKind::kStation) return search.Speed(e.body, t);
            return search.Longitude(e.body, t);
        };
        const int at = EventSearch::IndexOf(e.kind, e.varga, value(e.at));
        const int before = EventSearch::IndexOf(e.kind, e.varga, value(e.at - 1));
        if (at != e.index || before == e.index) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "events not at the first second of their new state";
}

TEST(EventSearch, AgreesWithAMinuteScanOverAYearForEveryKind) {
    const CQZDoc doc = Fixture();
    const EventSearch search(doc);
    const Instant from = ClockSeconds({2024, 1, 1, 0, 0, 0});
    constexpr int kMinutes = 366 * 1440;
    const MinuteScan scan(doc, from, kMinutes, Range(0, 12));

    // The Lagna moves up to 0.75 degrees a minute at Moscow: the minute scan resolves its parts down to
    // those of D-30. Every other body in every chart.
    std::vector<EventQuery> queries;
    for (EventKind kind : {EventKind::kSign, EventKind::kNakshatra, EventKind::kPada}) {
        queries.push_back({kind, -1, 0, -1});
    }
    for (int k = chart::kFirstVargaEntry; k <= chart::kLastVargaEntry; ++k) {
        queries.push_back({EventKind::kVarga, -1, k, -1});
    }
    queries.push_back({EventKind::kStation, -1, 0, -1});
    queries.push_back({EventKind::kTithi, -1, 0, -1});
    queries.push_back({EventKind::kDasa, -1, 0, -1});
    const std::vector<Event> found = search.Scan(queries, from + 1, scan.At(kMinutes) + 1);

    std::map<std::string, Tally> tally;
    auto add = [&](const std::string& name, const Tally& t) {
        tally[name].events += t.events;
        tally[name].matched += t.matched;
    };
    for (EventKind kind : {EventKind::kSign, EventKind::kNakshatra, EventKind::kPada}) {
        add(KindWord(kind, 0),
            Compare(found, BruteForce(scan, kind, 0, Range(0, 12), doc), kind, 0, scan, KindWord(kind, 0)));
    }
    for (int k = chart::kFirstVargaEntry; k <= chart::kLastVargaEntry; ++k) {
        const std::vector<int> bodies = chart::kVargaDivisor[k] <= 30 ? Range(0, 12) : Range(1, 12);
        std::vector<Event> ofBodies;
        for (const Event& e : found) {
            if (std::find(bodies.begin(), bodies.end(), e.body) != bodies.end()) ofBodies.push_back(e);
        }
        add("varga (24 charts)", Compare(ofBodies, BruteForce(scan, EventKind::kVarga, k, bodies, doc),
                                         EventKind::kVarga, k, scan, KindWord(EventKind::kVarga, k)));
    }
    add("station", Compare(found, BruteForce(scan, EventKind::kStation, 0, Range(0, 12), doc),
                           EventKind::kStation, 0, scan, "station"));

    // Tithis from the Moon's and the Sun's minutes.
    std::vector<Key> tithis;
    auto elongation = [&](int m) { return astro::NormalizeDegrees(scan.Lon(2, m) - scan.Lon(1, m)); };
    int before = EventSearch::IndexOf(EventKind::kTithi, 0, elongation(0));
    for (int m = 1; m <= kMinutes; ++m) {
        const int now = EventSearch::IndexOf(EventKind::kTithi, 0, elongation(m));
        if (now != before)
            tithis.emplace_back(static_cast<int>(EventKind::kTithi), 0, chart::kBodyMoon, now, m);
        before = now;
    }
    add("tithi", Compare(found, tithis, EventKind::kTithi, 0, scan, "tithi"));

    // Dasa periods from the chart's tables: the period running at each minute.
    const chart::DasaPeriods dasas = chart::Dasas(doc);
    const double zone = doc.m_natal.dZone / 24.0;
    auto periodAt = [&](Instant t) {
        const double mjd = static_cast<double>(t) / 86400.0 + zone;
        std::array<int, 3> p{-1, -1, -1};
        for (const chart::DasaPeriod& d : dasas) {
            if (mjd < d.start || mjd >= d.end) continue;
            p[0] = d.lord;
            for (const chart::DasaPeriod& b : chart::SubPeriods(d)) {
                if (mjd < b.start || mjd >= b.end) continue;
                p[1] = b.lord;
                for (const chart::DasaPeriod& a : chart::SubPeriods(b)) {
                    if (mjd >= a.start && mjd < a.end) p[2] = a.lord;
                }
            }
        }
        return p;
    };
    std::vector<Key> periods;
    std::array<int, 3> last = periodAt(scan.At(0));
    for (int m = 1; m <= kMinutes; ++m) {
        const std::array<int, 3> now = periodAt(scan.At(m));
        if (now != last) {
            const int level = now[0] != last[0] ? 0 : now[1] != last[1] ? 1 : 2;
            periods.emplace_back(static_cast<int>(EventKind::kDasa), 0,
                                 chart::kVimsottariLord[static_cast<std::size_t>(now[level])], level, m);
        }
        last = now;
    }
    add("dasa", Compare(found, periods, EventKind::kDasa, 0, scan, "dasa"));

    ExpectFirstSecond(search, found);
    for (const auto& [name, t] : tally) {
        std::printf("  %-18s %7zu events in the minute scan, %7zu found by the search\n", name.c_str(),
                    t.events, t.matched);
        EXPECT_GT(t.events, 0u) << name;
    }
}

TEST(EventSearch, ThePreciseEngineAndTheTrueNodeAgreeToo) {
    // The true node stations several times a month; a month of it, the Moon and the Lagna with it.
    const CQZDoc doc = Fixture(1, 1);
    const EventSearch search(doc);
    const Instant from = ClockSeconds({2024, 5, 1, 0, 0, 0});
    constexpr int kMinutes = 31 * 1440;
    const std::vector<int> bodies = {0, 2, 8, 9};
    const MinuteScan scan(doc, from, kMinutes, bodies);
    const std::vector<EventQuery> queries = {
        {EventKind::kSign, 0, 0, -1},    {EventKind::kNakshatra, 2, 0, -1}, {EventKind::kStation, 8, 0, -1},
        {EventKind::kStation, 9, 0, -1}, {EventKind::kPada, 8, 0, -1},
    };
    const std::vector<Event> found = search.Scan(queries, from + 1, scan.At(kMinutes) + 1);
    Compare(found, BruteForce(scan, EventKind::kSign, 0, {0}, doc), EventKind::kSign, 0, scan, "Lagna sign");
    Compare(found, BruteForce(scan, EventKind::kNakshatra, 0, {2}, doc), EventKind::kNakshatra, 0, scan,
            "Moon nakshatra");
    // The precise engine's true node carries noise of a few millionths of a degree, so that its speed,
    // passing zero at about 3e-5 degrees a day each minute, flips sign several times within minutes of
    // a station: in the minute scan too. Flips that undo each other within ten minutes are settled
    // alike on both sides, and a station matches within ten minutes.
    std::vector<Key> brute = BruteForce(scan, EventKind::kStation, 0, {8, 9}, doc);
    std::vector<Key> settled;
    for (const Key& k : brute) {
        auto last = std::find_if(settled.rbegin(), settled.rend(),
                                 [&](const Key& s) { return std::get<2>(s) == std::get<2>(k); });
        if (last != settled.rend() && std::get<4>(k) - std::get<4>(*last) < 10 &&
            std::get<3>(k) != std::get<3>(*last)) {
            settled.erase(std::next(last).base());
        } else {
            settled.push_back(k);
        }
    }
    std::vector<Key> stations;
    for (const Event& e : found) {
        if (e.kind == EventKind::kStation) stations.push_back(KeyOf(e, scan));
    }
    auto byTime = [](const Key& a, const Key& b) {
        return std::tie(std::get<4>(a), std::get<2>(a)) < std::tie(std::get<4>(b), std::get<2>(b));
    };
    std::sort(settled.begin(), settled.end(), byTime);
    std::sort(stations.begin(), stations.end(), byTime);
    ASSERT_EQ(stations.size(), settled.size());
    EXPECT_GE(stations.size(), 4u);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const Key& k = stations[i];
        EXPECT_EQ(std::get<2>(k), std::get<2>(settled[i]));
        EXPECT_EQ(std::get<3>(k), std::get<3>(settled[i]));
        EXPECT_LE(std::abs(std::get<4>(k) - std::get<4>(settled[i])), 10);
    }
    Compare(found, BruteForce(scan, EventKind::kPada, 0, {8}, doc), EventKind::kPada, 0, scan,
            "true node pada");
    std::vector<Event> positions;
    for (const Event& e : found) {
        if (e.kind != EventKind::kStation) positions.push_back(e);
    }
    ExpectFirstSecond(search, positions);
}

TEST(EventSearch, NextAndPreviousFindTheNearestEventAndATargetFarAway) {
    const CQZDoc doc = Fixture();
    const EventSearch search(doc);
    const Instant t = ClockSeconds({2024, 6, 1, 12, 0, 0});
    const EventQuery moon{EventKind::kNakshatra, chart::kBodyMoon, 0, -1};
    const std::vector<Event> around =
        search.Scan(std::span(&moon, 1), t - 3 * kSecondsPerDay, t + 3 * kSecondsPerDay);
    const auto after = std::find_if(around.begin(), around.end(), [&](const Event& e) { return e.at > t; });
    ASSERT_NE(after, around.end());
    ASSERT_NE(after, around.begin());
    const std::optional<Event> next = search.Next(moon, t);
    const std::optional<Event> previous = search.Previous(moon, t);
    ASSERT_TRUE(next && previous);
    EXPECT_EQ(next->at, after->at);
    EXPECT_EQ(previous->at, (after - 1)->at);
    // Repeating from an event moves on to the next one.
    EXPECT_EQ(search.Next(moon, next->at)->at, (after + 1)->at);
    EXPECT_EQ(search.Previous(moon, previous->at)->at, (after - 2)->at);

    // Jupiter next enters sidereal Aries about twelve years on; just before, it stood in Pisces.
    const EventQuery jupiter{EventKind::kSign, chart::kBodyJupiter, 0, 0};
    const std::optional<Event> aries = search.Next(jupiter, t);
    ASSERT_TRUE(aries);
    EXPECT_EQ(aries->index, 0);
    EXPECT_GT(aries->at - t, 10 * 365 * kSecondsPerDay);
    EXPECT_EQ(chart::SignOf(search.Longitude(chart::kBodyJupiter, aries->at - 1)), 11);
    EXPECT_EQ(chart::SignOf(search.Longitude(chart::kBodyJupiter, aries->at)), 0);
    // The Lagna of Moscow rises in Leo within a day; a Mercury station within the year.
    EXPECT_LT(search.Next({EventKind::kSign, 0, 0, 4}, t)->at - t, kSecondsPerDay);
    const std::optional<Event> station = search.Next({EventKind::kStation, chart::kBodyMercury, 0, 0}, t);
    ASSERT_TRUE(station);
    EXPECT_LT(search.Speed(chart::kBodyMercury, station->at), 0.0);
    EXPECT_GE(search.Speed(chart::kBodyMercury, station->at - 1), 0.0);
    // The Sun never stations: nothing within the span.
    EXPECT_FALSE(search.Next({EventKind::kStation, chart::kBodySun, 0, -1}, t, 400 * kSecondsPerDay));
}

TEST(EventSearch, DasasContinueIntoTheNextCycleAndNameTheirLords) {
    const CQZDoc doc = Fixture();
    const EventSearch search(doc);
    const chart::DasaPeriods dasas = chart::Dasas(doc);
    const double zone = doc.m_natal.dZone / 24.0;
    const Instant cycleEnd = InstantAtOrAfter(dasas[8].end - zone);
    const EventQuery query{EventKind::kDasa, -1, 0, 0};
    const std::vector<Event> events =
        search.Scan(std::span(&query, 1), InstantAtOrAfter(dasas[0].start - zone), cycleEnd + 1);
    // Nine dasas and the first of the next cycle, each with the lord of the sequence.
    ASSERT_EQ(events.size(), 10u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].index, 0);
        EXPECT_EQ(events[i].lords[0], dasas[i % 9].lord);
        EXPECT_EQ(events[i].lords[1], dasas[i % 9].lord);
        EXPECT_EQ(events[i].body, chart::kVimsottariLord[static_cast<std::size_t>(dasas[i % 9].lord)]);
    }
    EXPECT_EQ(events.back().at, cycleEnd);
    // The period running inside the second dasa.
    const EventSearch::Period p = search.PeriodAt(events[1].at + 1);
    EXPECT_EQ(p.lords[0], dasas[1].lord);
    EXPECT_EQ(p.begins[0], events[1].at);
    EXPECT_EQ(DescribeEvent(events[1]), std::string(chart::BodyName(events[1].body)) + " dasa begins");
}

TEST(EventSearch, Descriptions) {
    Event e;
    e.body = chart::kBodyMoon;
    e.kind = EventKind::kNakshatra;
    e.index = 3;
    EXPECT_EQ(DescribeEvent(e), "Moon enters Rohini");
    e.kind = EventKind::kPada;
    e.index = 3 * 4 + 1;
    EXPECT_EQ(DescribeEvent(e), "Moon enters Rohini pada 2");
    e.kind = EventKind::kVarga;
    e.varga = 9;
    e.index = 4;
    EXPECT_EQ(DescribeEvent(e), "Moon enters Leo in D-9");
    EXPECT_EQ(KindWord(EventKind::kVarga, 9), "varga:9");
    e.kind = EventKind::kTithi;
    e.index = 4;
    EXPECT_EQ(DescribeEvent(e), "Moon reaches tithi 5 (Shukla Panchami)");
    e.index = 29;
    EXPECT_EQ(DescribeEvent(e), "Moon reaches tithi 15 (Amavasya)");
    e.kind = EventKind::kStation;
    e.body = chart::kBodyMercury;
    e.index = 0;
    EXPECT_EQ(DescribeEvent(e), "Mercury turns retrograde");
    EXPECT_EQ(VargaOfDivisor(150), 24);
    EXPECT_EQ(VargaOfDivisor(13), 0);
}

}  // namespace
}  // namespace qz::events
