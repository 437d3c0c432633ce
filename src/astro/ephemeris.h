// The astronomical engine: apparent geocentric positions of the ascendant, the Sun, the Moon, the planets
// and the mean lunar nodes from low-precision analytical series, the ayanamsa and the year length.
#pragma once

namespace qz::astro {

// The position types are templates of the number type R: double for one moment, or lanes of several
// moments side by side (astro/lanes.h), computed by the same routines with the same operations.

// Spherical triple in the engine's order: distance, latitude, longitude (degrees).
template <class R>
struct SphericalT {
    R r{};
    R lat{};
    R lon{};
};
using Spherical = SphericalT<double>;

// Cartesian vector: x towards the equinox, z towards the pole of the frame.
template <class R>
struct Vec3T {
    R x{};
    R y{};
    R z{};
};
using Vec3 = Vec3T<double>;

// The position fields of a body record that the engine writes. The chart's CBodyRecord extends it.
// Angles in degrees, distances as delivered by each routine (Moon in Earth radii, Sun and planets in AU,
// 1 for the nodes and the ascendant).
template <class R>
struct BodyPositionT {
    R dTropLon{};                              // apparent ecliptic longitude of date, [0, 360)
    R dLon{};                                  // sidereal longitude, [0, 360)
    R dEclLon{};                               // same as dTropLon
    R dEclLat{};                               // ecliptic latitude
    R dDist{};                                 // geocentric distance
    R dRA{};                                   // apparent right ascension, degrees [0, 360)
    R dDecl{};                                 // apparent declination
    R dHelioLon{}, dHelioLat{}, dHelioDist{};  // heliocentric (the Earth's in the Sun's record)
    R dGeoDist{}, dGeoLat{}, dGeoLon{};        // the series' output before the frame steps
};
using BodyPosition = BodyPositionT<double>;

// 0 geometric, 1 light time, 2 light time and aberration (apparent). The body routines use 2.
enum GeoMode { kGeometric = 0, kLightTime = 1, kApparent = 2 };

// 0 Sun, 1 Mercury, 2 Venus, 3 Mars, 4 Jupiter, 5 Saturn, 6 Uranus, 7 Neptune, 8 Pluto.
enum PlanetNumber { kSun = 0, kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto };

// Everything the bodies of one instant share, computed once by MakeFrame / MakeMoment and then only
// read: plain data, no hidden state, so that moments can be computed side by side or on any thread.
//
// A Frame is enough for the ascendant, the Moon and the nodes: the time, the ayanamsa, the obliquity
// and the nutation.
template <class R>
struct FrameT {
    R t{};                    // Julian centuries of universal time from J2000.0
    R ayanamsa{};             // degrees; every body routine subtracts it for the sidereal longitude
    R cosEps{1.0}, sinEps{};  // obliquity of the ecliptic of date
    R p{}, q{}, dEps{};       // nutation: dpsi*cos(eps'), dpsi*sin(eps'), d(eps)
    // The precise engine's own time and angle of the moment (the classic series leave them 0).
    R jdTt{};  // Julian day of terrestrial time
    R gast{};  // Greenwich apparent sidereal time, hours
};
using Frame = FrameT<double>;

// A Moment adds the Sun, which the Sun's own record and every planet need: its geocentric ecliptic
// coordinates of date and the apparent cartesian position and velocity the planets' light time and
// aberration are formed with.
template <class R>
struct MomentT : FrameT<R> {
    SphericalT<R> sunGeo;
    Vec3T<R> sunPos, sunVel;
};
using Moment = MomentT<double>;

// The frame of T with the given ayanamsa (degrees).
Frame MakeFrame(double t, double ayanamsa);
// The full moment of T: the frame and the Sun.
Moment MakeMoment(double t, double ayanamsa);

// --- numerical helpers ---------------------------------------------------------------------------------

// Cosine and sine of the sum of two angles given by their cosines and sines.
template <class R>
inline void AddAngles(R c1, R s1, R c2, R s2, R& c, R& s) {
    c = c1 * c2 - s1 * s2;
    s = s1 * c2 + c1 * s2;
}
// In-place form: (c1, s1) becomes the cosine and sine of the sum.
template <class R>
inline void AddAngles(R& c1, R& s1, R c2, R s2) {
    const R c = c1 * c2 - s1 * s2;
    s1 = s1 * c2 + c1 * s2;
    c1 = c;
}

// (r, beta, lambda) in degrees to a cartesian vector.
Vec3 SphericalToCartesian(double r, double lat, double lon);
// Cartesian vector to (r, beta, lambda), lambda in [0, 360), beta in [-90, 90], degrees.
Spherical CartesianToSpherical(const Vec3& v);

// IAU 1976 mean obliquity of the ecliptic, degrees.
double MeanObliquity(double t);
// Rotations between the ecliptic and the equator of date, with the frame's mean obliquity.
void EclipticToEquatorial(Vec3& v, const Frame& f);
void EquatorialToEcliptic(Vec3& v, const Frame& f);
// Mean equator and equinox of date to the true ones (five largest IAU 1980 terms).
void ApplyNutation(Vec3& v, const Frame& f);
// Local mean sidereal time in hours [0, 24) for an MJD of universal time and an east longitude (degrees).
double LocalSiderealTime(double mjd, double eastLon);

// Final step of every body: from the geocentric ecliptic vector of date to the apparent right
// ascension, declination, longitude, latitude, distance and the sidereal longitude.
void StorePosition(BodyPosition& rec, const Vec3& v, const Frame& f);

// --- bodies ------------------------------------------------------------------------------------------

// Each routine writes one body's record for the moment it is given and reads nothing else.
// Ascendant at an east longitude and north latitude (degrees).
void CalcAscendant(BodyPosition& rec, const Frame& f, double eastLon, double lat);
void CalcSun(BodyPosition& rec, const Moment& m);
void CalcMoon(BodyPosition& rec, const Frame& f);
void CalcMercury(BodyPosition& rec, const Moment& m);
void CalcVenus(BodyPosition& rec, const Moment& m);
void CalcMars(BodyPosition& rec, const Moment& m);
void CalcJupiter(BodyPosition& rec, const Moment& m);
void CalcSaturn(BodyPosition& rec, const Moment& m);
void CalcUranus(BodyPosition& rec, const Moment& m);
void CalcNeptune(BodyPosition& rec, const Moment& m);
void CalcPluto(BodyPosition& rec, const Moment& m);
void CalcRahu(BodyPosition& rec, const Frame& f);
void CalcKetu(BodyPosition& rec, const Frame& f);

// The Sun's geocentric ecliptic coordinates of date (distance in AU) from its series.
Spherical SunSeries(double t);

// Ayanamsa in degrees for type 0..10 (any other type counts as 1, Lahiri); not reduced to [0, 360).
double CalcAyanamsa(int type, double t);
// Year length in days for year type 0..2 (any other type: 360).
double CalcYearLength(int type);
// Display name of an ayanamsa type (out-of-range types give Lahiri's).
const char* AyanamsaName(int type);

// --- the planetary framework ---------------------------------------------------------------------------

// Cartesian position and velocity from a spherical position (degrees) and its rates.
void PositionVelocity(const Spherical& pos, double dr, double dlat, double dlon, Vec3& x, Vec3& v);

struct GeocentricResult {
    Vec3 planet;   // heliocentric cartesian position of the planet
    Vec3 sun;      // geocentric cartesian position of the Sun
    Vec3 geo;      // geocentric position of the planet for the mode
    double dist0;  // geometric geocentric distance
};
GeocentricResult GeocentricPosition(const Spherical& planet, const Spherical& sun, int mode, int number,
                                    double t);

// Apparent geocentric vector of the planet whose series output sits in dGeo*, then StorePosition.
void CompletePlanet(BodyPosition& rec, int number, const Moment& m);

}  // namespace qz::astro
