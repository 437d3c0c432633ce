// Sunrise and sunset, the special lagnas, Mandi and Gulika, the shadow points and the sahams.
#include "chart/special.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "astro/angles.h"
#include "astro/lanes.h"
#include "chart/compute.h"
#include "chart/moment.h"

namespace qz::chart {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kMjdJ2000 = 51544.5;  // JD 2451545.0
constexpr double kDaysPerCentury = 36525.0;

// Operand standing for the fixed point 15 degrees of Cancer in the saham table.
constexpr int kCancer15 = -1;

struct SahamRule {
    int a, b, c;  // body indices; value by day C + A - B
};

// Sahams with a rule, from point 15 on: A, B, C.
// clang-format off
constexpr SahamRule kSahams[] = {
    // A              B              C
    {kBodyMoon,     kBodySun,      kBodyLagna   },  // Punya
    {kBodyJupiter,  kBodyMoon,     kBodySun     },  // Gaurava
    {kBodySaturn,   kBodySun,      kBodyLagna   },  // Rajya
    {kBodySun,      kBodyMoon,     kBodyLagna   },  // Vidya
    {kBodyJupiter,  kBodySaturn,   kBodyMercury },  // Sastra
    {kBodyVenus,    kBodyMars,     kBodyLagna   },  // Sraddha
    {kBodyJupiter,  kBodyMoon,     kBodyLagna   },  // Putra
    {kCancer15,     kBodySaturn,   kBodyLagna   },  // Jalapatha
    {kBodyMars,     kBodyMercury,  kBodyLagna   },  // Karma
    {kBodyMoon,     kBodyMercury,  kBodyLagna   },  // Vanik
    {kBodyMars,     kBodySaturn,   kBodyMercury },  // Jadya
    {kBodyJupiter,  kBodyMars,     kBodyLagna   },  // Kali
    {kBodyVenus,    kBodySun,      kBodyLagna   },  // Paradara
    {kBodyVenus,    kBodySaturn,   kBodyLagna   },  // Vivaha
};
// clang-format on
constexpr int kFirstSaham = 15;

// Points 0..10 (special lagnas, upagrahas, shadow points) and the sahams of kSahams have a longitude;
// Kala, Mrityu, Arthaprahara, Yamaghantaka and the sahams after Vivaha stay at 0.
constexpr bool HasRule(int point) {
    return point <= 10 ||
           (point >= kFirstSaham && point < kFirstSaham + static_cast<int>(std::size(kSahams)));
}

using astro::Frac;
// The special points reduce their longitudes by way of turns, as the engine does.
using astro::NormalizeDegreesByTurns;

// Truncation to 0..n-1 for a value that is mathematically below n.
int TruncBelow(double x, int n) {
    return std::clamp(static_cast<int>(x), 0, n - 1);
}

double CenturiesOfMjd(double mjd) {
    return (mjd + 2400000.5 - 2451545.0) / kDaysPerCentury;
}

int Weekday(int w) {
    return astro::Wrap(w, 7);
}

// Ascendant's sidereal longitude at a moment of universal time, with that moment's ayanamsa.
double AscendantAt(astro::BodyPosition& work, double mjd, double eastLon, double lat, int ayanamsaType,
                   const astro::Engine& engine) {
    const double t = (mjd - kMjdJ2000) / kDaysPerCentury;
    engine.Ascendant(work, engine.FrameAt(t, ayanamsaType), eastLon, lat);
    return work.dLon;
}

// Local mean noon in universal time (MJD) of the civil day whose noon is noonMjd, at an east longitude.
double MeanNoon(double noonMjd, double eastLon) {
    return noonMjd - eastLon / 360.0;
}

// Sunrise and sunset around the mean noon n from the Sun's apparent right ascension and declination
// at n (degrees).
SunriseSunset SunriseFromSun(double n, double ra, double declination, double lat) {
    const double t = CenturiesOfMjd(n);
    const double meanLon = NormalizeDegreesByTurns(280.4660694 + 36000.76981 * t + 0.0003025 * t * t);
    // Equation of time: the true Sun crosses the meridian (alpha - L0) / 360 days after the mean one.
    double u = ra - meanLon;
    if (u > 180.0) u -= 360.0;
    if (u <= -180.0) u += 360.0;
    const double f = u / 360.0;

    const double decl = declination * kDegToRad;
    const double phi = lat * kDegToRad;
    const double cosH = -std::sin(decl) * std::sin(phi) / (std::cos(decl) * std::cos(phi));
    const double halfArc =
        (cosH > 1.0 || cosH < -1.0 || std::isnan(cosH)) ? 0.25 : std::acos(cosH) / (2.0 * kPi);
    return SunriseSunset{n + f - halfArc, n + f + halfArc};
}

}  // namespace

SunriseSunset SunriseAndSunset(astro::BodyPosition& work, double noonMjd, double eastLon, double lat,
                               const astro::Engine& engine) {
    const double n = MeanNoon(noonMjd, eastLon);  // local mean noon, universal time
    // Only the right ascension and declination are read: no ayanamsa needed.
    engine.CalcAt(astro::Body::kSun, work, CenturiesOfMjd(n), 0);
    return SunriseFromSun(n, work.dRA, work.dDecl, lat);
}

namespace {

// The civil day of a moment: the noons whose sunrises and sunsets bound it (one by day; by night the
// day ending the night and the day before), and how its sun times are formed from them.
struct DayOfMoment {
    int noons;
    double noon[2];
};

DayOfMoment NoonsOf(double localMjd, bool day) {
    const double e = std::floor(localMjd);
    if (day) return DayOfMoment{1, {e + 0.5, 0.0}};
    // The night runs from the sunset of day N0 to the sunrise of day N1 = N0 + 1.
    const double n1 = localMjd - e >= 0.5 ? e + 1.5 : e + 0.5;
    return DayOfMoment{2, {n1, n1 - 1.0}};
}

// The sunrise, sunset and day start from the noons' sunrises and sunsets (dSunLon not yet set).
SunTimes SunTimesOf(const DayOfMoment& d, const SunriseSunset s[2]) {
    SunTimes sun;
    if (d.noons == 1) {
        sun.dSunrise = s[0].dSunrise;
        sun.dSunset = s[0].dSunset;
        sun.dDayStart = s[0].dSunrise;
    } else {
        sun.dSunrise = s[0].dSunrise;
        sun.dSunset = s[1].dSunset;
        sun.dDayStart = s[1].dSunrise;
    }
    return sun;
}

}  // namespace

SunTimes ComputeSunTimes(astro::BodyPosition& work, double localMjd, bool day, double eastLon, double lat,
                         int ayanamsaType, const astro::Engine& engine) {
    const DayOfMoment d = NoonsOf(localMjd, day);
    SunriseSunset s[2];
    for (int i = 0; i < d.noons; ++i) s[i] = SunriseAndSunset(work, d.noon[i], eastLon, lat, engine);
    SunTimes sun = SunTimesOf(d, s);

    const double t = CenturiesOfMjd(sun.dDayStart);
    engine.CalcAt(astro::Body::kSun, work, t, ayanamsaType);
    sun.dSunLon = work.dLon;
    return sun;
}

int SaturnPart(int weekday, bool day) {
    const int w = Weekday(weekday);
    return day ? 6 - w : (9 - w) % 7;
}

UpagrahaMoments MandiGulikaMoments(const SunTimes& sun, double localMjd, int weekday, bool day) {
    int w = Weekday(weekday);
    if (!day && Frac(localMjd) < 0.5) w = astro::Wrap(w - 1, 7);  // before dawn: the previous night
    const int j = SaturnPart(w, day);
    const double start = day ? sun.dSunrise : sun.dSunset;
    const double part = (day ? sun.dSunset - sun.dSunrise : sun.dSunrise - sun.dSunset) / 8.0;
    return UpagrahaMoments{start + j * part, start + (j + 0.5) * part};
}

double SriLagna(double lagna, double moon) {
    return NormalizeDegreesByTurns(360.0 * (lagna / 360.0 + Frac(moon * 3.0 / 40.0)));
}

double SahamLongitude(double a, double b, double c, bool day) {
    const double x = day ? a : b;  // the point counted to
    const double y = day ? b : a;  // the point subtracted
    double value = NormalizeDegreesByTurns(c + x - y);
    if (Frac((x - c) / 360.0 + 2.0) > Frac((x - y) / 360.0 + 2.0))
        value = NormalizeDegreesByTurns(value + 30.0);
    return value;
}

void SetPointPosition(SpecialPoint& point, double lon, int lagnaSign, int moonSign, int sunSign,
                      int lagnaNavSign) {
    const int sign = TruncBelow(lon / 30.0, 12);
    const double minutes = Frac(lon) * 60.0;
    const int navSign = TruncBelow(360.0 * Frac(lon / 40.0) / 30.0, 12);
    point.dLon = lon;
    point.nSign = static_cast<std::uint8_t>(sign);
    point.nHouse = static_cast<std::uint8_t>(astro::Wrap(sign - lagnaSign, 12));
    point.nHouseFromMoon = static_cast<std::uint8_t>(astro::Wrap(sign - moonSign, 12));
    point.nHouseFromSun = static_cast<std::uint8_t>(astro::Wrap(sign - sunSign, 12));
    point.nDeg = static_cast<std::uint8_t>(TruncBelow(Frac(lon / 30.0) * 30.0, 30));
    point.nMin = static_cast<std::uint8_t>(TruncBelow(minutes, 60));
    point.dSec = Frac(minutes) * 60.0;
    point.nNavSign = static_cast<std::uint8_t>(navSign);
    point.nNavHouse = static_cast<std::uint8_t>(astro::Wrap(navSign - lagnaNavSign, 12));
    point.nNakshatra = static_cast<std::uint8_t>(TruncBelow(lon * 0.075, 27));
    point.nPada = static_cast<std::uint8_t>(TruncBelow(Frac(lon * 0.075) * 4.0, 4));
}

void ComputeSunAndSpecialLagnas(CQZDoc& doc, int chart) {
    const bool natal = chart != 0;
    const int k = natal ? 1 : 0;
    const MomentData& moment = natal ? doc.m_natal : doc.m_transit;
    const PlaceData& place = natal ? doc.m_natalPlace : doc.m_transitPlace;
    const bool day = (natal ? doc.m_bDayBirth : doc.m_bTransitDay) != 0;
    SunTimes& sun = natal ? doc.m_natalSun : doc.m_transitSun;
    const double eastLon = PlaceLongitude(place);
    const double lat = PlaceLatitude(place);
    astro::BodyPosition& work = doc.m_bodies[kBodyWork];
    const astro::Engine& engine = EngineFor(doc, CenturiesOf(moment));

    sun = ComputeSunTimes(work, moment.dMjd, day, eastLon, lat, doc.m_nAyanamsaType, engine);

    // Bhava, Hora and Ghati Lagna rise from the Sun's place at sunrise at one, two and five circles a day.
    const double t = moment.dMjd - sun.dDayStart - moment.dZone / 24.0;
    const double sunTurns = sun.dSunLon / 360.0;
    double lon[6];
    lon[0] = NormalizeDegreesByTurns(360.0 * Frac(sunTurns + t));
    lon[1] = NormalizeDegreesByTurns(360.0 * Frac(sunTurns + 2.0 * t));
    lon[2] = NormalizeDegreesByTurns(360.0 * Frac(sunTurns + 5.0 * t));
    lon[3] = SriLagna(doc.m_bodies[kBodyLagna].aCharts[k].dLon, doc.m_bodies[kBodyMoon].aCharts[k].dLon);

    const UpagrahaMoments moments = MandiGulikaMoments(sun, moment.dMjd, moment.nWeekday, day);
    lon[4] = AscendantAt(work, moments.dMandi, eastLon, lat, doc.m_nAyanamsaType, engine);
    lon[5] = AscendantAt(work, moments.dGulika, eastLon, lat, doc.m_nAyanamsaType, engine);

    for (int i = 0; i < 6; ++i) doc.m_bodies[kBodyBhavaLagna + i].aCharts[k].dLon = lon[i];
}

namespace {

// What the special lagnas of a chart entry read: its moment, place, day flag and sun times.
struct SpecialInputs {
    const MomentData* moment;
    double eastLon, lat;
    bool day;
    SunTimes* sun;
    int k;
};

SpecialInputs InputsOf(CQZDoc& doc, int chart) {
    const bool natal = chart != 0;
    const PlaceData& place = natal ? doc.m_natalPlace : doc.m_transitPlace;
    return SpecialInputs{natal ? &doc.m_natal : &doc.m_transit,
                         PlaceLongitude(place),
                         PlaceLatitude(place),
                         (natal ? doc.m_bDayBirth : doc.m_bTransitDay) != 0,
                         natal ? &doc.m_natalSun : &doc.m_transitSun,
                         natal ? 1 : 0};
}

// Requests of one kind gathered from the jobs and computed four at a time on lanes: each with its T,
// ayanamsa and place, and the job it belongs to.
struct LaneRequests {
    int count = 0;
    double t[2 * kMaxSpecialJobs], ayanamsa[2 * kMaxSpecialJobs], eastLon[2 * kMaxSpecialJobs],
        lat[2 * kMaxSpecialJobs];
    void Add(double tv, double ayanamsaValue, double eastLonValue, double latValue) {
        t[count] = tv;
        ayanamsa[count] = ayanamsaValue;
        eastLon[count] = eastLonValue;
        lat[count] = latValue;
        ++count;
    }
    // Lanes from request `first` on; lanes past the last request repeat it.
    astro::Lanes Of(const double* v, int first) const {
        astro::Lanes l;
        for (int k = 0; k < astro::kLanes; ++k) l[k] = v[std::min(first + k, count - 1)];
        return l;
    }
};

// The Sun of each request (its ayanamsa given), into sun[request].
void SunsOf(const LaneRequests& r, astro::BodyPosition* sun) {
    for (int first = 0; first < r.count; first += astro::kLanes) {
        const astro::MomentLanes m = astro::MakeMomentLanes(r.Of(r.t, first), r.Of(r.ayanamsa, first));
        astro::BodyLanes lanes;
        astro::CalcSunLanes(lanes, m);
        for (int k = 0; k < astro::kLanes && first + k < r.count; ++k)
            sun[first + k] = astro::LaneOf(lanes, k);
    }
}

// The ascendant of each request, into asc[request].
void AscendantsOf(const LaneRequests& r, astro::BodyPosition* asc) {
    for (int first = 0; first < r.count; first += astro::kLanes) {
        const astro::FrameLanes f = astro::MakeFrameLanes(r.Of(r.t, first), r.Of(r.ayanamsa, first));
        astro::BodyLanes lanes;
        astro::CalcAscendantLanes(lanes, f, r.Of(r.eastLon, first), r.Of(r.lat, first));
        for (int k = 0; k < astro::kLanes && first + k < r.count; ++k)
            asc[first + k] = astro::LaneOf(lanes, k);
    }
}

}  // namespace

void ComputeSunAndSpecialLagnasLanes(std::span<const SpecialLagnaJob> jobs) {
    const int n = static_cast<int>(jobs.size());
    SpecialInputs in[kMaxSpecialJobs];
    DayOfMoment days[kMaxSpecialJobs];
    for (int j = 0; j < n; ++j) {
        in[j] = InputsOf(*jobs[j].doc, jobs[j].chart);
        days[j] = NoonsOf(in[j].moment->dMjd, in[j].day);
    }

    // The Sun at each mean noon (its right ascension and declination alone: no ayanamsa).
    LaneRequests noons;
    double meanNoon[2 * kMaxSpecialJobs];
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < days[j].noons; ++i) {
            meanNoon[noons.count] = MeanNoon(days[j].noon[i], in[j].eastLon);
            noons.Add(CenturiesOfMjd(meanNoon[noons.count]), 0.0, 0.0, 0.0);
        }
    }
    astro::BodyPosition noonSun[2 * kMaxSpecialJobs];
    SunsOf(noons, noonSun);

    // The sun times, then the Sun at each day's start with the chart's ayanamsa.
    LaneRequests starts;
    for (int j = 0, r = 0; j < n; ++j) {
        SunriseSunset s[2];
        for (int i = 0; i < days[j].noons; ++i, ++r)
            s[i] = SunriseFromSun(meanNoon[r], noonSun[r].dRA, noonSun[r].dDecl, in[j].lat);
        *in[j].sun = SunTimesOf(days[j], s);
        const double t = CenturiesOfMjd(in[j].sun->dDayStart);
        starts.Add(t, astro::CalcAyanamsa(jobs[j].doc->m_nAyanamsaType, t), 0.0, 0.0);
    }
    astro::BodyPosition startSun[kMaxSpecialJobs];
    SunsOf(starts, startSun);

    // Bhava, Hora, Ghati and Sri Lagna, and the moments of Mandi and Gulika, whose ascendants follow.
    LaneRequests upagrahas;
    for (int j = 0; j < n; ++j) {
        CQZDoc& doc = *jobs[j].doc;
        SunTimes& sun = *in[j].sun;
        sun.dSunLon = startSun[j].dLon;
        const MomentData& moment = *in[j].moment;
        const int k = in[j].k;
        const double t = moment.dMjd - sun.dDayStart - moment.dZone / 24.0;
        const double sunTurns = sun.dSunLon / 360.0;
        doc.m_bodies[kBodyBhavaLagna].aCharts[k].dLon = NormalizeDegreesByTurns(360.0 * Frac(sunTurns + t));
        doc.m_bodies[kBodyHoraLagna].aCharts[k].dLon =
            NormalizeDegreesByTurns(360.0 * Frac(sunTurns + 2.0 * t));
        doc.m_bodies[kBodyGhatiLagna].aCharts[k].dLon =
            NormalizeDegreesByTurns(360.0 * Frac(sunTurns + 5.0 * t));
        doc.m_bodies[kBodySriLagna].aCharts[k].dLon =
            SriLagna(doc.m_bodies[kBodyLagna].aCharts[k].dLon, doc.m_bodies[kBodyMoon].aCharts[k].dLon);
        const UpagrahaMoments moments = MandiGulikaMoments(sun, moment.dMjd, moment.nWeekday, in[j].day);
        for (const double mjd : {moments.dMandi, moments.dGulika}) {
            const double tu = (mjd - kMjdJ2000) / kDaysPerCentury;
            upagrahas.Add(tu, astro::CalcAyanamsa(doc.m_nAyanamsaType, tu), in[j].eastLon, in[j].lat);
        }
    }
    astro::BodyPosition asc[2 * kMaxSpecialJobs];
    AscendantsOf(upagrahas, asc);
    for (int j = 0; j < n; ++j) {
        CQZDoc& doc = *jobs[j].doc;
        doc.m_bodies[kBodyMandi].aCharts[in[j].k].dLon = asc[2 * j].dLon;
        doc.m_bodies[kBodyGulika].aCharts[in[j].k].dLon = asc[2 * j + 1].dLon;
        // The work record as the scalar steps leave it: Gulika's ascendant over the day start's Sun.
        astro::BodyPosition& work = doc.m_bodies[kBodyWork];
        work = asc[2 * j + 1];
        work.dHelioLon = startSun[j].dHelioLon;
        work.dHelioLat = startSun[j].dHelioLat;
        work.dHelioDist = startSun[j].dHelioDist;
    }
}

void ComputeSpecialPoints(CQZDoc& doc) {
    double d1[kBodySaturn + 1];
    for (int b = 0; b <= kBodySaturn; ++b) d1[b] = doc.m_bodies[b].aCharts[1].dLon;

    double lon[kPointCount] = {};
    for (int i = 0; i < 6; ++i) lon[i] = doc.m_bodies[kBodyBhavaLagna + i].aCharts[1].dLon;

    // The five shadow points (aprakasa grahas) from the Sun.
    const double dhuma = NormalizeDegreesByTurns(d1[kBodySun] + 133.333333333);
    const double vyatipata = NormalizeDegreesByTurns(360.0 - dhuma);
    const double parivesha = NormalizeDegreesByTurns(vyatipata + 180.0);
    lon[6] = dhuma;
    lon[7] = vyatipata;
    lon[8] = parivesha;
    lon[9] = NormalizeDegreesByTurns(360.0 - parivesha);
    lon[10] = NormalizeDegreesByTurns(d1[kBodySun] - 30.0);

    const bool day = doc.m_bDayBirth != 0;
    for (int i = 0; i < static_cast<int>(std::size(kSahams)); ++i) {
        const SahamRule& rule = kSahams[i];
        const double a = rule.a == kCancer15 ? 105.0 : d1[rule.a];
        lon[kFirstSaham + i] = SahamLongitude(a, d1[rule.b], d1[rule.c], day);
    }
    // Kala, Mrityu, Arthaprahara, Yamaghantaka and the sahams after Vivaha have no rule: they stay at 0.

    const int lagnaSign = doc.m_bodies[kBodyLagna].nSign;
    const int moonSign = doc.m_bodies[kBodyMoon].nSign;
    const int sunSign = doc.m_bodies[kBodySun].nSign;
    const int lagnaNavSign = doc.m_bodies[kBodyLagna].nNavSign;
    // The points without a rule all stand at 0 Aries: placed once and copied.
    SpecialPoint origin;
    SetPointPosition(origin, 0.0, lagnaSign, moonSign, sunSign, lagnaNavSign);
    for (int i = 0; i < kPointCount; ++i) {
        if (HasRule(i)) {
            SetPointPosition(doc.m_points[i], lon[i], lagnaSign, moonSign, sunSign, lagnaNavSign);
        } else {
            doc.m_points[i] = origin;
        }
    }
}

}  // namespace qz::chart
