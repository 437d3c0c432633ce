// The chart computation driver and the whole-sign passes: signs, houses, degrees, nakshatras, house
// classes, aspects, tallies and the order of bodies inside each house.
#include "chart/compute.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "astro/angles.h"
#include "astro/engine.h"
#include "astro/lanes.h"
#include "chart/astakavarga.h"
#include "chart/karakas.h"
#include "chart/moment.h"
#include "chart/special.h"
#include "chart/vargas.h"

namespace qz::chart {

namespace {

// One hour in Julian centuries: the natal speeds come from the positions an hour before birth.
constexpr double kOneHourCenturies = 1.0 / (24.0 * 36525.0);

using astro::Body;

// The bodies after the Lagna in the engine's order, with their m_bodies index.
struct EngineBody {
    int body;
    Body calc;
};
constexpr EngineBody kEngineOrder[] = {
    {kBodySun, Body::kSun},       {kBodyMoon, Body::kMoon},       {kBodyMercury, Body::kMercury},
    {kBodyVenus, Body::kVenus},   {kBodyMars, Body::kMars},       {kBodyJupiter, Body::kJupiter},
    {kBodySaturn, Body::kSaturn}, {kBodyRahu, Body::kRahu},       {kBodyKetu, Body::kKetu},
    {kBodyUranus, Body::kUranus}, {kBodyNeptune, Body::kNeptune}, {kBodyPluto, Body::kPluto},
};

// 1 when the Sun stands above the horizon, i.e. within the half circle before the ascendant.
int SunAboveHorizon(double lagna, double sun) {
    return astro::NormalizeDegrees(lagna - sun) < 180.0 ? 1 : 0;
}

// Signs, houses and nakshatras of the transit entry of bodies 0..18.
void PlaceTransitEntries(CQZDoc& doc) {
    const int lagnaSign = SignOf(doc.m_bodies[kBodyLagna].aCharts[0].dLon);
    for (int b = 0; b < kSignedBodies; ++b) {
        ChartEntry& e = doc.m_bodies[b].aCharts[0];
        const int sign = SignOf(e.dLon);
        e.nSign = static_cast<std::uint8_t>(sign);
        e.nHouse = static_cast<std::uint8_t>(HouseFrom(sign, lagnaSign));
        e.nNakshatra = static_cast<std::uint8_t>(NakshatraOf(e.dLon));
    }
}

void TransitPass(CQZDoc& doc, double t) {
    const astro::Engine& engine = EngineFor(doc, t);
    const astro::Moment m = engine.MomentAt(t, doc.m_nAyanamsaType);

    // Only the longitudes are kept (the natal pass then writes the body records).
    astro::BodyPosition lagna, at[12];
    engine.Ascendant(lagna, m, PlaceLongitude(doc.m_transitPlace), PlaceLatitude(doc.m_transitPlace));
    doc.m_bodies[kBodyLagna].aCharts[0].dLon = lagna.dLon;
    engine.CalcBodies(at, m, true);
    for (const EngineBody& e : kEngineOrder)
        doc.m_bodies[e.body].aCharts[0].dLon = at[static_cast<int>(e.calc)].dLon;
    doc.m_bTransitDay = SunAboveHorizon(lagna.dLon, doc.m_bodies[kBodySun].aCharts[0].dLon);

    ComputeSunAndSpecialLagnas(doc, 0);
    PlaceTransitEntries(doc);
}

// Four classic moments computed as lanes of one vector pass: the ascendant and the twelve bodies of
// each, with the moment's ayanamsa.
struct LaneSet {
    astro::BodyLanes lagna;
    astro::BodyLanes bodies[12];  // in the order of astro::Body
    double ayanamsa[astro::kLanes];
};

// One moment of a chart: a lane of a set.
struct LaneSource {
    const LaneSet* set;
    int lane;
};

// The moments t[k] (with the ayanamsa of type[k]) at the places (eastLon[k], lat[k]).
void ComputeLaneSet(const double t[astro::kLanes], const int type[astro::kLanes],
                    const double eastLon[astro::kLanes], const double lat[astro::kLanes], LaneSet& out) {
    for (int k = 0; k < astro::kLanes; ++k) {
        // A lane that repeats the one before it repeats its ayanamsa too.
        out.ayanamsa[k] = k > 0 && t[k] == t[k - 1] && type[k] == type[k - 1]
                              ? out.ayanamsa[k - 1]
                              : astro::CalcAyanamsa(type[k], t[k]);
    }
    const astro::Lanes tl{t[0], t[1], t[2], t[3]};
    const astro::Lanes al{out.ayanamsa[0], out.ayanamsa[1], out.ayanamsa[2], out.ayanamsa[3]};
    const astro::MomentLanes m = astro::MakeMomentLanes(tl, al);
    astro::CalcAscendantLanes(out.lagna, m, astro::Lanes{eastLon[0], eastLon[1], eastLon[2], eastLon[3]},
                              astro::Lanes{lat[0], lat[1], lat[2], lat[3]});
    astro::CalcBodiesLanes(out.bodies, m);
}

// Whether the lanes compute a chart: the classic engine at both its moments, on a processor with AVX2
// (elsewhere the lanes would cost more than the scalar routines). The values are the same either way.
bool LanesFor(const CQZDoc& doc, double tNatal, double tTransit) {
    return astro::CurrentLaneTarget() == astro::LaneTarget::kAvx2 &&
           EngineFor(doc, tNatal).Kind() == astro::EngineKind::kClassic &&
           EngineFor(doc, tTransit).Kind() == astro::EngineKind::kClassic;
}

// Lane k of a lanes record into a body record: the fields the body's scalar routine writes (the Moon,
// the nodes and the ascendant have no heliocentric ones).
void StoreLane(astro::BodyPosition& rec, const astro::BodyLanes& lanes, int k, bool heliocentric) {
    const astro::BodyPosition lane = astro::LaneOf(lanes, k);
    if (heliocentric) {
        rec = lane;
        return;
    }
    const double helioLon = rec.dHelioLon, helioLat = rec.dHelioLat, helioDist = rec.dHelioDist;
    rec = lane;
    rec.dHelioLon = helioLon;
    rec.dHelioLat = helioLat;
    rec.dHelioDist = helioDist;
}

bool Heliocentric(Body b) {
    return b != Body::kMoon && b != Body::kRahu && b != Body::kKetu;
}

// TransitPass's positions from the transit's lane (the special lagnas and the entries follow).
void TransitFromLanes(CQZDoc& doc, LaneSource transit) {
    const LaneSet& set = *transit.set;
    doc.m_bodies[kBodyLagna].aCharts[0].dLon = set.lagna.dLon[transit.lane];
    for (const EngineBody& e : kEngineOrder)
        doc.m_bodies[e.body].aCharts[0].dLon = set.bodies[static_cast<int>(e.calc)].dLon[transit.lane];
    doc.m_bTransitDay =
        SunAboveHorizon(doc.m_bodies[kBodyLagna].aCharts[0].dLon, doc.m_bodies[kBodySun].aCharts[0].dLon);
}

// The transit entries when the transit is the birth moment and place: the natal pass's own results.
void TransitFromNatal(CQZDoc& doc) {
    for (int b = 0; b < kSignedBodies; ++b) doc.m_bodies[b].aCharts[0].dLon = doc.m_bodies[b].aCharts[1].dLon;
    doc.m_transitSun = doc.m_natalSun;
    doc.m_bTransitDay = doc.m_bDayBirth;
    PlaceTransitEntries(doc);
}

// Whether the normalised transit moment and place are those of the birth, so that every transit value
// equals the natal one.
bool TransitIsBirth(const CQZDoc& doc, double tNatal, double tTransit) {
    const MomentData& n = doc.m_natal;
    const MomentData& r = doc.m_transit;
    return tNatal == tTransit && n.dMjd == r.dMjd && n.dZone == r.dZone && n.nWeekday == r.nWeekday &&
           PlaceLongitude(doc.m_natalPlace) == PlaceLongitude(doc.m_transitPlace) &&
           PlaceLatitude(doc.m_natalPlace) == PlaceLatitude(doc.m_transitPlace);
}

// The natal positions from the chart's engine: before[] the longitudes an hour before birth (the speeds),
// the body records at birth; returns the ayanamsa of the birth.
double NatalPositions(CQZDoc& doc, double t, double before[kSpeedBodies]) {
    const astro::Engine& engine = EngineFor(doc, t);
    const double eastLon = PlaceLongitude(doc.m_natalPlace);
    const double lat = PlaceLatitude(doc.m_natalPlace);
    CBodyRecord* const bodies = doc.m_bodies;

    // An hour before birth, for the speeds: the longitudes alone (Ketu follows Rahu and is not needed).
    astro::BodyPosition at[12];
    const double t1 = t - kOneHourCenturies;
    const astro::Moment m1 = engine.MomentAt(t1, doc.m_nAyanamsaType);
    engine.Ascendant(bodies[kBodyLagna], m1, eastLon, lat);
    before[kBodyLagna] = bodies[kBodyLagna].dLon;
    engine.CalcBodies(at, m1, true);
    for (const EngineBody& e : kEngineOrder)
        if (e.body != kBodyKetu) before[e.body] = at[static_cast<int>(e.calc)].dLon;

    // At birth, every field (a field an engine does not write keeps the record's value).
    const astro::Moment m = engine.MomentAt(t, doc.m_nAyanamsaType);
    engine.Ascendant(bodies[kBodyLagna], m, eastLon, lat);
    for (const EngineBody& e : kEngineOrder) at[static_cast<int>(e.calc)] = bodies[e.body];
    engine.CalcBodies(at, m, false);
    for (const EngineBody& e : kEngineOrder)
        static_cast<astro::BodyPosition&>(bodies[e.body]) = at[static_cast<int>(e.calc)];
    return m.ayanamsa;
}

// The same from the lanes of the hour before birth and of the birth.
double NatalPositionsFromLanes(CQZDoc& doc, LaneSource hourBefore, LaneSource birth,
                               double before[kSpeedBodies]) {
    CBodyRecord* const bodies = doc.m_bodies;
    before[kBodyLagna] = hourBefore.set->lagna.dLon[hourBefore.lane];
    StoreLane(bodies[kBodyLagna], birth.set->lagna, birth.lane, false);
    for (const EngineBody& e : kEngineOrder) {
        const int b = static_cast<int>(e.calc);
        if (e.body != kBodyKetu) before[e.body] = hourBefore.set->bodies[b].dLon[hourBefore.lane];
        StoreLane(bodies[e.body], birth.set->bodies[b], birth.lane, Heliocentric(e.calc));
    }
    return birth.set->ayanamsa[birth.lane];
}

// The natal moments as lanes: the hour before birth and the birth.
struct NatalLanes {
    LaneSource hourBefore, birth;
};

// The natal positions, speeds and day flag (the first part of NatalPass). lanes: the classic moments
// already computed, or nullptr for the chart's engine.
void NatalPositionsAndSpeeds(CQZDoc& doc, double t, const NatalLanes* lanes) {
    CBodyRecord* const bodies = doc.m_bodies;
    double before[kSpeedBodies] = {};
    doc.m_dAyanamsa = lanes != nullptr ? NatalPositionsFromLanes(doc, lanes->hourBefore, lanes->birth, before)
                                       : NatalPositions(doc, t, before);
    doc.m_dYearLength = astro::CalcYearLength(doc.m_nYearType);

    CBodyRecord& lagna = bodies[kBodyLagna];
    double d = lagna.dLon - before[kBodyLagna];
    if (d < -180.0) d += 360.0;
    lagna.dSpeed = d;  // degrees per hour

    for (const EngineBody& e : kEngineOrder) {
        CBodyRecord& rec = bodies[e.body];
        if (e.body == kBodyKetu) continue;
        d = rec.dLon - before[e.body];
        if (d < -180.0) d += 360.0;
        // The Sun and the Moon never move backwards; only a crossing of 0 Aries needs folding.
        if (d > 180.0 && e.body != kBodySun && e.body != kBodyMoon) d -= 360.0;
        rec.dSpeed = 24.0 * d;
    }
    bodies[kBodyKetu].dSpeed = bodies[kBodyRahu].dSpeed;

    for (int b = 0; b < kSpeedBodies; ++b) {
        bodies[b].bRetro = bodies[b].dSpeed < 0.0 ? 1 : 0;
        bodies[b].aCharts[1].dLon = bodies[b].dLon;
    }
    doc.m_bDayBirth = SunAboveHorizon(lagna.dLon, bodies[kBodySun].dLon);
}

// The rest of NatalPass, once the natal special lagnas are in: transitFromNatal, the transit entries
// are copied from the natal results before the passes that read them.
void NatalCharts(CQZDoc& doc, bool transitFromNatal) {
    CBodyRecord* const bodies = doc.m_bodies;
    const CBodyRecord& lagna = bodies[kBodyLagna];
    for (int b = kBodyBhavaLagna; b < kSignedBodies; ++b) {
        CBodyRecord& rec = bodies[b];
        rec.dLon = rec.aCharts[1].dLon;
        rec.dTropLon = rec.dEclLon = astro::NormalizeDegrees(rec.dLon + doc.m_dAyanamsa);
        rec.dEclLat = 0.0;
        rec.dDist = 1.0;
        rec.dSpeed = 0.0;
        rec.bRetro = 0;
    }
    if (transitFromNatal) TransitFromNatal(doc);

    const int lagnaSign = SignOf(lagna.dLon);
    for (int b = 0; b < kSignedBodies; ++b) {
        bodies[b].nSign = SignOf(bodies[b].dLon);
        bodies[b].nHouse = HouseFrom(bodies[b].nSign, lagnaSign);
    }
    for (int b = 0; b < kSignedBodies; ++b) {
        CBodyRecord& rec = bodies[b];
        SetDegreesAndNakshatra(rec);
        ComputeDivisionalCharts(doc, b);
        rec.aCharts[1].nSign = static_cast<std::uint8_t>(rec.nSign);
        rec.aCharts[1].nHouse = static_cast<std::uint8_t>(rec.nHouse);
    }

    ComputeAspects(doc);
    ComputeAllTallies(doc);
    ComputeArudhas(doc);
    ComputeAstakavarga(doc);
    ComputeKarakas(doc);
    ComputeSpecialPoints(doc);
}

// The natal pass with the chart's engine: positions, the special lagnas, then the charts.
void NatalPass(CQZDoc& doc, double t, bool transitFromNatal) {
    NatalPositionsAndSpeeds(doc, t, nullptr);
    ComputeSunAndSpecialLagnas(doc, 1);
    NatalCharts(doc, transitFromNatal);
}

// The same for charts whose moments the lanes computed (moments[c] of docs[c]), their sunrises and
// special lagnas on lanes too: the transits' (for the charts that have one of their own), then the
// births', so that each chart's work record ends as its natal entry leaves it.
void NatalPassesFromLanes(CQZDoc* const docs[], const double tNatal[], const bool transitIsBirth[],
                          const LaneSource transits[], const NatalLanes natal[], int count) {
    SpecialLagnaJob jobs[kMaxSpecialJobs];
    int n = 0;
    for (int c = 0; c < count; ++c) {
        if (transitIsBirth[c]) continue;
        TransitFromLanes(*docs[c], transits[c]);
        jobs[n++] = SpecialLagnaJob{docs[c], 0};
    }
    for (int c = 0; c < count; ++c) {
        NatalPositionsAndSpeeds(*docs[c], tNatal[c], &natal[c]);
        jobs[n++] = SpecialLagnaJob{docs[c], 1};
    }
    ComputeSunAndSpecialLagnasLanes(std::span<const SpecialLagnaJob>(jobs, n));
    for (int c = 0; c < count; ++c) {
        if (!transitIsBirth[c]) PlaceTransitEntries(*docs[c]);
        NatalCharts(*docs[c], transitIsBirth[c]);
    }
}

}  // namespace

int SignOf(double lon) {
    return static_cast<int>(lon / 30.0) % 12;
}

int HouseFrom(int sign, int lagnaSign) {
    return astro::Wrap(sign - lagnaSign, 12);
}

int NakshatraOf(double lon) {
    return static_cast<int>(lon * 0.075) % 27;
}

int PadaOf(double lon) {
    return static_cast<int>(astro::Frac(lon * 0.075) * 4.0);
}

void SetDegreesAndNakshatra(CBodyRecord& body) {
    const double lon = body.dLon;
    body.nDeg = static_cast<int>(astro::Frac(lon / 30.0) * 30.0);
    const double minutes = astro::Frac(lon) * 60.0;
    body.nMin = static_cast<int>(minutes);
    body.dSec = astro::Frac(minutes) * 60.0;
    body.nNakshatra = NakshatraOf(lon);
    body.nPada = PadaOf(lon);
}

int HouseClass(int house) {
    // house 1..12: kendra 1, trikona 2, dusthana 3, other 4
    constexpr int kClass[12] = {1, 4, 4, 1, 2, 3, 1, 3, 2, 1, 4, 3};
    return house >= 1 && house <= 12 ? kClass[house - 1] : 0;
}

namespace {

// The aspect rule, evaluated once at compile time for every target sign, aspecting body and source sign.
constexpr int AspectRule(int target, int from, int source) {
    const int c = astro::Wrap(target - source, 12) + 1;  // 1 = the same sign
    if (c == 1) return 2;
    int v = 0;
    if (c == 7) {
        v = 1;
    } else if ((c == 5 || c == 9) && (from == kBodyJupiter || from == kBodyRahu || from == kBodyKetu)) {
        v = 1;
    } else if ((c == 4 || c == 8) && from == kBodyMars) {
        v = 1;
    } else if ((c == 3 || c == 10) && from == kBodySaturn) {
        v = 1;
    }
    // Sign aspects: dual signs aspect each other, movable signs the fixed ones except the next,
    // fixed signs the movable ones except the previous.
    const int mt = target % 3, mi = source % 3;
    if ((mt == 2 && mi == 2) || (c != 2 && mt == 1 && mi == 0) || (c != 12 && mt == 0 && mi == 1)) v += 3;
    return v;
}

struct AspectTable {
    std::uint8_t v[12][kAspectCount][12] = {};  // [target sign][aspecting body][source sign]
    constexpr AspectTable() {
        for (int t = 0; t < 12; ++t)
            for (int i = 1; i < kAspectCount; ++i)
                for (int s = 0; s < 12; ++s) v[t][i][s] = static_cast<std::uint8_t>(AspectRule(t, i, s));
    }
};
constexpr AspectTable kAspects;

}  // namespace

int AspectValue(int target, int from, int source) {
    if (target < 0 || target >= 12 || source < 0 || source >= 12 || from < 1 || from >= kAspectCount)
        return 0;
    return kAspects.v[target][from][source];
}

namespace {

// HouseClass(h + 1) for every value a house byte can hold (0 beyond 0..11).
struct HouseClassTable {
    std::uint8_t v[256] = {};
    constexpr HouseClassTable() {
        constexpr std::uint8_t kClass[12] = {1, 4, 4, 1, 2, 3, 1, 3, 2, 1, 4, 3};
        for (int h = 0; h < 12; ++h) v[h] = kClass[h];
    }
};
constexpr HouseClassTable kHouseClassOf;

}  // namespace

void ComputeAspects(CQZDoc& doc) {
    CBodyRecord* const bodies = doc.m_bodies;
    for (int t = 0; t < kTallyBodies; ++t) {
        int* a = bodies[t].aAspect;
        a[0] = HouseClass(bodies[t].nHouse + 1);
        const auto& row = kAspects.v[bodies[t].nSign % 12];
        for (int i = 1; i < kAspectCount; ++i) a[i] = row[i][bodies[i].nSign % 12];
    }
    for (int k = 0; k < kChartCount; ++k) {
        // Offset in a target sign's block of kAspects of each aspecting body's row and source sign.
        int source[kAspectCount];
        for (int i = 1; i < kAspectCount; ++i) source[i] = 12 * i + Mod12(bodies[i].aCharts[k].nSign);
        for (int t = 0; t < kTallyBodies; ++t) {
            ChartEntry& e = bodies[t].aCharts[k];
            e.aAspect[0] = kHouseClassOf.v[e.nHouse];
            const std::uint8_t* block = &kAspects.v[Mod12(e.nSign)][0][0];
            for (int i = 1; i < kAspectCount; ++i) e.aAspect[i] = block[source[i]];
        }
    }
}

namespace {

// What a body adds to the tally bytes [0] .. [4] of its house, one byte each in a little-endian word:
// [0] every body, [1] Sun .. Saturn, [2] Sun .. Ketu, [3] malefics, [4] benefics. No byte can carry:
// ten bodies at most.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t TallyBytes(int all, int planet, int graha, int malefic, int benefic) {
    return static_cast<std::uint64_t>(all) | static_cast<std::uint64_t>(planet) << 8 |
           static_cast<std::uint64_t>(graha) << 16 | static_cast<std::uint64_t>(malefic) << 24 |
           static_cast<std::uint64_t>(benefic) << 32;
}
constexpr std::uint64_t kTallyOf[kTallyBodies] = {
    TallyBytes(1, 0, 0, 0, 0),  // Lagna
    TallyBytes(1, 1, 1, 1, 0),  // Sun
    TallyBytes(1, 1, 1, 0, 1),  // Moon
    TallyBytes(1, 1, 1, 1, 0),  // Mars
    TallyBytes(1, 1, 1, 0, 1),  // Mercury
    TallyBytes(1, 1, 1, 0, 1),  // Jupiter
    TallyBytes(1, 1, 1, 0, 1),  // Venus
    TallyBytes(1, 1, 1, 1, 0),  // Saturn
    TallyBytes(1, 0, 1, 1, 0),  // Rahu
    TallyBytes(1, 0, 1, 1, 0),  // Ketu
};

// The number of bits set in each mask of the ten tally bodies (std::popcount is a library call on the
// processors without the instruction).
struct BitCounts {
    std::uint8_t v[1 << kTallyBodies] = {};
    constexpr BitCounts() {
        for (unsigned m = 0; m < (1u << kTallyBodies); ++m)
            v[m] = static_cast<std::uint8_t>(std::popcount(m));
    }
};
constexpr BitCounts kBitCount;

}  // namespace

namespace {

// The rank masks of ComputeTallies four longitudes a vector (AVX, built for that target).
[[gnu::target("avx2")]] void RankMasksOnAvx2(const double lon[10], unsigned less[10], unsigned equal[10]) {
    const double nan = std::numeric_limits<double>::quiet_NaN();  // compares false: no bits beyond 9
    const double padded[12] = {lon[0], lon[1], lon[2], lon[3], lon[4], lon[5],
                               lon[6], lon[7], lon[8], lon[9], nan,    nan};
    const __m256d quads[3] = {_mm256_loadu_pd(padded), _mm256_loadu_pd(padded + 4),
                              _mm256_loadu_pd(padded + 8)};
    for (int j = 0; j < 10; ++j) {
        const __m256d x = _mm256_set1_pd(lon[j]);
        less[j] = equal[j] = 0;
        for (int p = 0; p < 3; ++p) {
            less[j] |= static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(quads[p], x, _CMP_LT_OQ)))
                       << (4 * p);
            equal[j] |= static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(quads[p], x, _CMP_EQ_OQ)))
                        << (4 * p);
        }
    }
}

// ComputeTallies, the ranks compared two longitudes a vector (SSE2) or, on AVX2, four.
template <bool kAvx2>
[[gnu::always_inline]] inline void TalliesOf(CQZDoc& doc, int k) {
    CBodyRecord* const bodies = doc.m_bodies;
    // Bytes [0] .. [6] cleared, [7] and [8] kept; [0] .. [4] are then counted in place, eight bytes at a
    // time (byte [7] never receives a carry).
    constexpr std::uint64_t kKeptByte7 = 0xFF00000000000000ull;
    for (CHouseRecord& h : doc.m_houses) {
        std::uint64_t bytes;
        std::memcpy(&bytes, h.aTally[k], 8);
        bytes &= kKeptByte7;
        std::memcpy(h.aTally[k], &bytes, 8);
    }
    int house[kTallyBodies];
    double lon[kTallyBodies];
    unsigned members[kHouseCount] = {};  // bit j: body j stands in the house
    for (int j = 0; j < kTallyBodies; ++j) {
        house[j] = Mod12(bodies[j].aCharts[k].nHouse);
        lon[j] = bodies[j].aCharts[k].dLon;
        members[house[j]] |= 1u << j;
        std::uint8_t* tally = doc.m_houses[house[j]].aTally[k];
        std::uint64_t bytes;
        std::memcpy(&bytes, tally, 8);
        bytes += kTallyOf[j];
        std::memcpy(tally, &bytes, 8);
    }

    // Rank inside each house by longitude; equal longitudes keep the index order: the count of the
    // house's other bodies that come before. Every pair is compared without a branch (which bodies share
    // a house differs in every chart, and a loop over them mispredicted at every turn), into a mask of
    // the bodies before j, then counted among the house's members.
    static_assert(kTallyBodies == 10);
    unsigned less[kTallyBodies],
        equal[kTallyBodies];  // bit o: lon[o] < lon[j], lon[o] == lon[j] (false for NaN)
    if constexpr (kAvx2) {
        RankMasksOnAvx2(lon, less, equal);
    } else {
        const __m128d pairs[5] = {_mm_loadu_pd(lon), _mm_loadu_pd(lon + 2), _mm_loadu_pd(lon + 4),
                                  _mm_loadu_pd(lon + 6), _mm_loadu_pd(lon + 8)};
        for (int j = 0; j < kTallyBodies; ++j) {
            const __m128d x = _mm_set1_pd(lon[j]);
            less[j] = equal[j] = 0;
            for (int p = 0; p < 5; ++p) {
                less[j] |= static_cast<unsigned>(_mm_movemask_pd(_mm_cmplt_pd(pairs[p], x))) << (2 * p);
                equal[j] |= static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(pairs[p], x))) << (2 * p);
            }
        }
    }
    for (int j = 0; j < kTallyBodies; ++j) {
        const unsigned before = less[j] | (equal[j] & ((1u << j) - 1));
        bodies[j].aCharts[k].nOrder = kBitCount.v[members[house[j]] & before];
    }
}

[[gnu::target("avx2")]] void AllTalliesOnAvx2(CQZDoc& doc) {
    for (int k = 0; k < kChartCount; ++k) TalliesOf<true>(doc, k);
}

}  // namespace

void ComputeTallies(CQZDoc& doc, int k) {
    TalliesOf<false>(doc, k);
}

void ComputeAllTallies(CQZDoc& doc) {
    if (astro::CurrentLaneTarget() == astro::LaneTarget::kAvx2) return AllTalliesOnAvx2(doc);
    for (int k = 0; k < kChartCount; ++k) ComputeTallies(doc, k);
}

void ComputeChart(CQZDoc& doc) {
    const bool signedZones = doc.m_extension.signedZones;
    const double tNatal = NormalizeMoment(doc.m_natal, doc.m_natalPlace, signedZones);
    const double tTransit = NormalizeMoment(doc.m_transit, doc.m_transitPlace, signedZones);
    // A transit at the birth moment and place (every new chart) takes the natal results: the same
    // computation on the same inputs, so the same values, for either engine.
    const bool transitIsBirth = TransitIsBirth(doc, tNatal, tTransit);
    if (LanesFor(doc, tNatal, tTransit)) {
        // One pass: lane 0 the hour before birth, 1 the birth, 2 the transit (or the birth again), 3 the
        // birth again.
        const double natalLon = PlaceLongitude(doc.m_natalPlace), natalLat = PlaceLatitude(doc.m_natalPlace);
        const double t[astro::kLanes] = {tNatal - kOneHourCenturies, tNatal,
                                         transitIsBirth ? tNatal : tTransit, tNatal};
        const int type[astro::kLanes] = {doc.m_nAyanamsaType, doc.m_nAyanamsaType, doc.m_nAyanamsaType,
                                         doc.m_nAyanamsaType};
        const double eastLon[astro::kLanes] = {natalLon, natalLon, PlaceLongitude(doc.m_transitPlace),
                                               natalLon};
        const double lat[astro::kLanes] = {natalLat, natalLat, PlaceLatitude(doc.m_transitPlace), natalLat};
        LaneSet set;
        ComputeLaneSet(t, type, eastLon, lat, set);
        CQZDoc* const docs[1] = {&doc};
        const LaneSource transit{&set, 2};
        const NatalLanes natal{{&set, 0}, {&set, 1}};
        NatalPassesFromLanes(docs, &tNatal, &transitIsBirth, &transit, &natal, 1);
        return;
    }
    if (transitIsBirth) {
        NatalPass(doc, tNatal, true);
        return;
    }
    TransitPass(doc, tTransit);
    NatalPass(doc, tNatal, false);
}

void ComputeCharts(std::span<CQZDoc* const> docs) {
    constexpr int n = astro::kLanes;
    for (std::size_t first = 0; first < docs.size(); first += n) {
        // The group's charts that the lanes compute, the others (precise charts, no AVX2) one by one.
        CQZDoc* group[n];
        double tNatal[n], tTransit[n];
        bool transitIsBirth[n];
        int count = 0;
        for (std::size_t i = first; i < std::min(first + n, docs.size()); ++i) {
            CQZDoc& doc = *docs[i];
            const bool signedZones = doc.m_extension.signedZones;
            // NormalizeMoment is idempotent on a moment it has normalised: ComputeChart may run it again.
            const double tn = NormalizeMoment(doc.m_natal, doc.m_natalPlace, signedZones);
            const double tt = NormalizeMoment(doc.m_transit, doc.m_transitPlace, signedZones);
            if (!LanesFor(doc, tn, tt)) {
                ComputeChart(doc);
                continue;
            }
            group[count] = &doc;
            tNatal[count] = tn;
            tTransit[count] = tt;
            transitIsBirth[count] = TransitIsBirth(doc, tn, tt);
            ++count;
        }
        if (count == 0) continue;
        // Three passes of the group's charts side by side: the births, the hours before, the transits
        // (when any chart has one of its own). A lane beyond the group repeats the last chart.
        double t[n], before[n], transit[n], natalLon[n], natalLat[n], transitLon[n], transitLat[n];
        int type[n];
        bool anyTransit = false;
        for (int k = 0; k < n; ++k) {
            const int c = std::min(k, count - 1);
            const CQZDoc& doc = *group[c];
            t[k] = tNatal[c];
            before[k] = tNatal[c] - kOneHourCenturies;
            transit[k] = transitIsBirth[c] ? tNatal[c] : tTransit[c];
            anyTransit = anyTransit || !transitIsBirth[c];
            type[k] = doc.m_nAyanamsaType;
            natalLon[k] = PlaceLongitude(doc.m_natalPlace);
            natalLat[k] = PlaceLatitude(doc.m_natalPlace);
            transitLon[k] = PlaceLongitude(doc.m_transitPlace);
            transitLat[k] = PlaceLatitude(doc.m_transitPlace);
        }
        LaneSet births, hoursBefore, transits;
        ComputeLaneSet(t, type, natalLon, natalLat, births);
        ComputeLaneSet(before, type, natalLon, natalLat, hoursBefore);
        if (anyTransit) ComputeLaneSet(transit, type, transitLon, transitLat, transits);
        LaneSource transitSources[n];
        NatalLanes natal[n];
        for (int c = 0; c < count; ++c) {
            transitSources[c] = LaneSource{&transits, c};
            natal[c] = NatalLanes{{&hoursBefore, c}, {&births, c}};
        }
        NatalPassesFromLanes(group, tNatal, transitIsBirth, transitSources, natal, count);
    }
}

void ComputeTransit(CQZDoc& doc) {
    const double t = NormalizeMoment(doc.m_transit, doc.m_transitPlace, doc.m_extension.signedZones);
    const astro::Engine& engine = EngineFor(doc, t);
    const astro::Moment m = engine.MomentAt(t, doc.m_nAyanamsaType);

    CBodyRecord& work = doc.m_bodies[kBodyWork];
    engine.Ascendant(work, m, PlaceLongitude(doc.m_transitPlace), PlaceLatitude(doc.m_transitPlace));
    doc.m_bodies[kBodyLagna].aCharts[0].dLon = work.dLon;
    for (const EngineBody& e : kEngineOrder) {
        engine.Calc(e.calc, work, m);
        doc.m_bodies[e.body].aCharts[0].dLon = work.dLon;
    }
    doc.m_bTransitDay =
        SunAboveHorizon(doc.m_bodies[kBodyLagna].aCharts[0].dLon, doc.m_bodies[kBodySun].aCharts[0].dLon);

    ComputeSunAndSpecialLagnas(doc, 0);
    PlaceTransitEntries(doc);
}

const astro::Engine& EngineFor(const CQZDoc& doc, double t) {
    const auto kind = doc.m_extension.engine == 1 ? astro::EngineKind::kPrecise : astro::EngineKind::kClassic;
    const auto node = doc.m_extension.node == 1 ? astro::NodeKind::kTrue : astro::NodeKind::kMean;
    return astro::EngineAt(kind, node, t);
}

bool PreciseInEffect(const CQZDoc& doc) {
    return EngineFor(doc, CenturiesOf(doc.m_natal)).Kind() == astro::EngineKind::kPrecise;
}

std::string EngineLabel(const CQZDoc& doc) {
    if (!PreciseInEffect(doc)) return {};
    return doc.m_extension.node == 1 ? "Precise, true node" : "Precise, mean node";
}

std::string ChartStatusLine(const CQZDoc& doc) {
    std::string summary(" ");
    summary.append(doc.FormatChartNumber()).append("  ").append(doc.FormatNatalDate());
    summary.append("  ").append(doc.FormatNatalPlace());
    return summary;
}

}  // namespace qz::chart
