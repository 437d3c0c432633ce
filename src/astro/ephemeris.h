// The astronomical engine: apparent geocentric positions of the ascendant, the Sun, the Moon, the planets
// and the mean lunar nodes from low-precision analytical series, the ayanamsa and the year length.
#pragma once

namespace qz::astro {

// Spherical triple in the engine's order: distance, latitude, longitude (degrees).
struct Spherical {
    double r = 0.0;
    double lat = 0.0;
    double lon = 0.0;
};

// Cartesian vector: x towards the equinox, z towards the pole of the frame.
struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The position fields of a body record that the engine writes. The chart's CBodyRecord extends it.
// Angles in degrees, distances as delivered by each routine (Moon in Earth radii, Sun and planets in AU,
// 1 for the nodes and the ascendant).
struct BodyPosition {
    double dTropLon = 0.0;  // apparent ecliptic longitude of date, [0, 360)
    double dLon = 0.0;      // sidereal longitude, [0, 360)
    double dEclLon = 0.0;   // same as dTropLon
    double dEclLat = 0.0;   // ecliptic latitude
    double dDist = 0.0;     // geocentric distance
    double dRA = 0.0;       // apparent right ascension, degrees [0, 360)
    double dDecl = 0.0;     // apparent declination
    double dHelioLon = 0.0, dHelioLat = 0.0,
           dHelioDist = 0.0;                              // heliocentric (the Earth's in the Sun's record)
    double dGeoDist = 0.0, dGeoLat = 0.0, dGeoLon = 0.0;  // the series' output before the frame steps
};

// 0 geometric, 1 light time, 2 light time and aberration (apparent). The body routines use 2.
enum GeoMode { kGeometric = 0, kLightTime = 1, kApparent = 2 };

// 0 Sun, 1 Mercury, 2 Venus, 3 Mars, 4 Jupiter, 5 Saturn, 6 Uranus, 7 Neptune, 8 Pluto.
enum PlanetNumber { kSun = 0, kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto };

// Everything the bodies of one instant share, computed once by MakeFrame / MakeMoment and then only
// read: plain data, no hidden state, so that moments can be computed side by side or on any thread.
//
// A Frame is enough for the ascendant, the Moon and the nodes: the time, the ayanamsa, the obliquity
// and the nutation.
struct Frame {
    double t = 0.0;                     // Julian centuries of universal time from J2000.0
    double ayanamsa = 0.0;              // degrees; every body routine subtracts it for the sidereal longitude
    double cosEps = 1.0, sinEps = 0.0;  // obliquity of the ecliptic of date
    double p = 0.0, q = 0.0, dEps = 0.0;  // nutation: dpsi*cos(eps'), dpsi*sin(eps'), d(eps)
    // The precise engine's own time and angle of the moment (the classic series leave them 0).
    double jdTt = 0.0;  // Julian day of terrestrial time
    double gast = 0.0;  // Greenwich apparent sidereal time, hours
};

// A Moment adds the Sun, which the Sun's own record and every planet need: its geocentric ecliptic
// coordinates of date and the apparent cartesian position and velocity the planets' light time and
// aberration are formed with.
struct Moment : Frame {
    Spherical sunGeo;
    Vec3 sunPos, sunVel;
};

// The frame of T with the given ayanamsa (degrees).
Frame MakeFrame(double t, double ayanamsa);
// The full moment of T: the frame and the Sun.
Moment MakeMoment(double t, double ayanamsa);

// --- numerical helpers ---------------------------------------------------------------------------------

// Cosine and sine of the sum of two angles given by their cosines and sines.
inline void AddAngles(double c1, double s1, double c2, double s2, double& c, double& s) {
    c = c1 * c2 - s1 * s2;
    s = s1 * c2 + c1 * s2;
}
// In-place form: (c1, s1) becomes the cosine and sine of the sum.
inline void AddAngles(double& c1, double& s1, double c2, double s2) {
    const double c = c1 * c2 - s1 * s2;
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
