// The mean lunar nodes, the ayanamsa of each type and the length of the year.
#include <cmath>
#include <iterator>

#include "astro/ephemeris.h"
#include "astro/fastmath.h"
#include "astro/internal.h"

namespace qz::astro {

namespace {

// Mean longitude of the Moon's ascending node, degrees (IAU 1980).
template <class R>
[[gnu::always_inline]] inline R MeanNode(R t) {
    return (450160.28 - 6962890.539 * t + 7.455 * t * t + 0.008 * t * t * t) / 3600.0;
}

template <class R>
[[gnu::always_inline]] inline void StoreNode(BodyPositionT<R>& rec, R lon, const FrameT<R>& f) {
    rec.dGeoLon = lon;
    rec.dGeoLat = Broadcast<R>(0.0);
    rec.dGeoDist = Broadcast<R>(1.0);
    StorePositionT(rec, SphericalToCartesianT(Broadcast<R>(1.0), Broadcast<R>(0.0), lon), f);
}

template <class R>
void RahuT(BodyPositionT<R>& rec, const FrameT<R>& f) {
    StoreNode(rec, NormalizeDegreesByTurns(MeanNode(f.t)), f);
}

template <class R>
void KetuT(BodyPositionT<R>& rec, const FrameT<R>& f) {
    StoreNode(rec, TurnsToDegrees(MeanNode(f.t) / 360.0 + 0.5), f);
}

// Ayanamsa at J2000.0 of each type, degrees, with its display name and where the value comes from.
// CalcAyanamsa adds the precession since J2000.0 to it. Several types are set as an offset from
// Lahiri's; the angles and offsets in the notes are exact conversions of the figures in this table.
struct AyanamsaType {
    const char* name;
    double base;
};
// clang-format off
constexpr AyanamsaType kAyanamsas[] = {
    // No ayanamsa: the tropical zodiac.
    {"Tropical",              0.0},
    // The Indian Calendar Reform Committee (M. N. Saha, N. C. Lahiri; report of 1955), adopted for
    // India's national ephemeris: a mean ayanamsa of 23 deg 15' 00" on 21 March 1956, chosen to put
    // Spica (Chitra) at 180 deg sidereal. Here 23 deg 51' 24.71" at J2000.0.
    {"Lahiri (Chitrapaksha)", 23.85686461},
    // B. V. Raman's (Hindu Predictive Astrology), counted from 397 CE, when he takes the two zodiacs
    // to have coincided. Here Lahiri's less 1 deg 27' 00".
    {"Raman",                 22.40686461},
    // K. S. Krishnamurti's, of his Krishnamurti Paddhati (KP). Here Lahiri's less 6' 05.4".
    {"Krishnamoorthy (KP)",   23.75536461},
    // Named after the astrologers Usha and Shashi. Here Lahiri's less 3 deg 48' 16".
    {"Usha-Shashi",           20.05242017},
    // After Sri Yukteswar Giri's The Holy Science (1894). Here 20 deg 52' 37" at J2000.0.
    {"Sri Jukteshvar",        20.876944},
    // The sidereal zodiac of C. Fagan and D. Bradley, the western siderealists' standard: 24 deg 02'
    // 31.36" at 1950.0 (the synetic vernal point at 335 deg 57' 28.64"). Here Lahiri's plus 53' 30".
    {"Fagan",                 24.74853127},
    // Origin not traced. Here Lahiri's less 22' 37".
    {"Deva-datta",            23.47992016},
    // Origin not traced. Here 22 deg 53' 58" at J2000.0.
    {"Sundara Ranjan",        22.899444},
    // The mean of Lahiri's and Raman's (Lahiri's less 43' 30").
    {"(Lahiri+Raman)/2",      23.13186461},
    // Origin not traced. Here 20 deg 34' 11" at J2000.0.
    {"Shill Pond",            20.569722},
};
// clang-format on
constexpr int kAyanamsaCount = static_cast<int>(std::size(kAyanamsas));

}  // namespace

void CalcRahu(BodyPosition& rec, const Frame& f) {
    RahuT(rec, f);
}

void CalcKetu(BodyPosition& rec, const Frame& f) {
    KetuT(rec, f);
}

QZ_LANES_ENTRY(void, CalcRahuLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m), RahuT<Lanes>(rec, m))
QZ_LANES_ENTRY(void, CalcKetuLanes, (BodyLanes & rec, const MomentLanes& m), (rec, m), KetuT<Lanes>(rec, m))

double CalcAyanamsa(int type, double t) {
    if (type == 0) return 0.0;
    if (type < 0 || type >= kAyanamsaCount) type = 1;
    constexpr double rad = 3.141592653589793 / 180.0;
    const double node = MeanNode(t);
    const double sunMeanLon = (1009677.85 + (129602771.27 + 1.089 * t) * t) / 3600.0;
    // Accumulated precession since J2000.0 and the two principal nutation terms, so that a sidereal
    // longitude formed from an apparent one is nearly free of nutation.
    return kAyanamsas[type].base + ((5027.86 + 1.11 * t) * t - 17.23 * fast::Sin(node * rad) -
                                    1.27 * fast::Sin(2.0 * sunMeanLon * rad)) /
                                       3600.0;
}

const char* AyanamsaName(int type) {
    if (type < 0 || type >= kAyanamsaCount) type = 1;
    return kAyanamsas[type].name;
}

double CalcYearLength(int type) {
    switch (type) {
        case 0:
            return 365.2425;
        case 2:
            return 365.25;
        default:
            return 360.0;
    }
}

}  // namespace qz::astro
