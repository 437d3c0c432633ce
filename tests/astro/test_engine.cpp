// The engine's helpers, frames, sidereal time, ascendant, ayanamsa and year length, and the physical
// sanity of every body over the whole time range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "astro/ephemeris.h"
#include "astro/fastmath.h"
#include "astro/internal.h"

namespace {

using namespace qz::astro;

// Brings a difference of longitudes into (-180, 180], so places on either side of 0 compare as
// close neighbours: 359.9 - 0.1 = 359.8 becomes -0.2. fmod keeps the sign of d and leaves less
// than a full turn, so one correction is enough. Exactly -180 comes out as 180.
double Wrap180(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// In the four-argument form c1 and s1 are both input and output, so the new cosine must not be
// stored before the sine has used the old one. The exact comparison with the six-argument form
// shows such a slip at once.
TEST(EngineHelpers, AddAnglesBothForms) {
    const double a = 0.7, b = -2.1;
    double c, s;
    AddAngles(std::cos(a), std::sin(a), std::cos(b), std::sin(b), c, s);
    EXPECT_NEAR(c, std::cos(a + b), 1e-15);
    EXPECT_NEAR(s, std::sin(a + b), 1e-15);
    double c1 = std::cos(a), s1 = std::sin(a);
    AddAngles(c1, s1, std::cos(b), std::sin(b));
    EXPECT_EQ(c1, c);
    EXPECT_EQ(s1, s);
}

// Longitudes are expected in [0, 360), so (0, -1, 0) gives 270 and not -90. On the z axis the
// longitude is undefined, and the cases fix it at 0.
TEST(EngineHelpers, CartesianToSphericalAtTheAxes) {
    // clang-format off
    const struct { Vec3 v; double r, lat, lon; } cases[] = {
        {{1, 0, 0}, 1, 0, 0},     {{-2, 0, 0}, 2, 0, 180},  {{0, 3, 0}, 3, 0, 90},
        {{0, -1, 0}, 1, 0, 270},  {{0, 0, 1}, 1, 90, 0},    {{0, 0, -4}, 4, -90, 0},
        {{1, -1, 0}, std::sqrt(2.0), 0, 315},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Spherical s = CartesianToSpherical(c.v);
        EXPECT_NEAR(s.r, c.r, 1e-15);
        EXPECT_NEAR(s.lat, c.lat, 1e-13);
        EXPECT_NEAR(s.lon, c.lon, 1e-13);
    }
    // The order of arguments is distance, latitude, longitude. At 211 degrees x and y are both
    // negative, so a conversion that used only their ratio would come back with 31.
    const Spherical back = CartesianToSpherical(SphericalToCartesian(2.5, -33.0, 211.0));
    EXPECT_NEAR(back.r, 2.5, 1e-15);
    EXPECT_NEAR(back.lat, -33.0, 1e-12);
    EXPECT_NEAR(back.lon, 211.0, 1e-12);
}

TEST(EngineHelpers, FastTrigMatchesTheLibrary) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> wide(-2e4, 2e4), ratio(-60, 60), small(-3, 3);
    for (int n = 0; n < 200000; ++n) {
        // Odd passes draw from the full +-20000 radians, where the argument reduction carries the
        // accuracy; even passes shrink the draw to +-2. The fixed seed repeats the same values in
        // every run.
        const double x = n % 2 ? wide(rng) : wide(rng) * 1e-4;
        double s, c;
        fast::SinCos(x, s, c);
        ASSERT_NEAR(s, std::sin(x), 4e-16) << x;
        ASSERT_NEAR(c, std::cos(x), 4e-16) << x;
        // z takes both signs, as y does, so Atan2 is tried in all four quadrants.
        const double y = ratio(rng), z = small(rng);
        ASSERT_NEAR(fast::Atan(y), std::atan(y), 4.5e-16) << y;
        // The bound is wider than for Atan because the results reach pi, where neighbouring
        // doubles already lie 4.4e-16 apart.
        ASSERT_NEAR(fast::Atan2(y, z), std::atan2(y, z), 9e-16) << y << " " << z;
    }
    // Points on the axes and extreme ratios. The sign of a zero y matters when x is negative: (0,
    // -1) gives +pi but (-0.0, -1) gives -pi, and (0, 0) must give 0 and not a NaN from the
    // division.
    const struct {
        double y, x;
    } special[] = {{0, 1}, {0, -1}, {-0.0, -1}, {1, 0}, {-1, 0}, {0, 0}, {1e-300, -1}, {1e300, 1}};
    for (const auto& c : special)
        EXPECT_DOUBLE_EQ(fast::Atan2(c.y, c.x), std::atan2(c.y, c.x)) << c.y << " " << c.x;
    EXPECT_DOUBLE_EQ(fast::Atan(HUGE_VAL), std::atan(HUGE_VAL));
    // Beyond the reduction's range, and for values that are not numbers, the library's answer.
    for (double x : {1e5, -3e77, 1e300}) {
        EXPECT_EQ(fast::Sin(x), std::sin(x));
        EXPECT_EQ(fast::Cos(x), std::cos(x));
    }
    EXPECT_TRUE(std::isnan(fast::Sin(NAN)));
}

// The compile-time checks of a planet's series list reject each kind of faulty declaration: a row
// outside its group's ranges, a row of power k > 0 that does not follow its k - 1 row, a range beyond the
// tables, a perturber or own body without a mean anomaly, and a perturber that is the body itself.
constexpr Term kFitRows[] = {{1, -1, 0, 1, 0, 0, 0, 0, 0}, {1, -1, 1, 1, 0, 0, 0, 0, 0}};
// The third number of a row is the power k. This single row starts at k = 1 with no k = 0 row
// before it.
constexpr Term kPowerOutOfOrder[] = {{1, -1, 1, 1, 0, 0, 0, 0, 0}};
// The second row has k = 1, but its first number is 2 where the row before has 1, so it belongs to
// another argument.
constexpr Term kPowerAfterOtherArgument[] = {{1, -1, 0, 1, 0, 0, 0, 0, 0}, {2, -1, 1, 1, 0, 0, 0, 0, 0}};
// The first number of an entry is the body it belongs to. These two serve a series of body 5
// perturbed by body 6.
constexpr MeanAnomaly kTwoBodies[] = {{5, 0.1, 1.0}, {6, 0.2, 2.0}};
constexpr MeanAnomaly kOwnOnly[] = {{5, 0.1, 1.0}};
// After the rows come the perturber, the lowest and highest j, the lowest and highest i, and the
// highest k. The faulty groups below start from this one and change as little as possible, so that
// each has a single reason to be rejected.
constexpr SeriesGroup kGood[] = {{Rows<kFitRows>, 6, 1, 1, -1, -1, 1}};
constexpr SeriesGroup kJOutside[] = {{Rows<kFitRows>, 6, 2, 3, -1, -1, 1}};
constexpr SeriesGroup kIOutside[] = {{Rows<kFitRows>, 6, 1, 1, -3, -2, 1}};
constexpr SeriesGroup kPowerAboveMax[] = {{Rows<kFitRows>, 6, 1, 1, -1, -1, 0}};
constexpr SeriesGroup kFirstRowPowered[] = {{Rows<kPowerOutOfOrder>, 6, 1, 1, -1, -1, 1}};
// The highest j is raised to 2 so that the second row lies within the ranges and only the order of
// the powers is at fault.
constexpr SeriesGroup kPoweredAfterOther[] = {{Rows<kPowerAfterOtherArgument>, 6, 1, 2, -1, -1, 1}};
// The rows still lie within 1 to 18; it is the declared upper end that the own body's table cannot
// hold.
constexpr SeriesGroup kBeyondOwnTable[] = {{Rows<kFitRows>, 6, 1, 18, -1, -1, 1}};
// The same for the perturber: i = -1 lies within -11 to 2, but the lower end goes beyond its
// table.
constexpr SeriesGroup kBeyondPerturberTable[] = {{Rows<kFitRows>, 6, 1, 1, -11, 2, 1}};
constexpr SeriesGroup kOwnAsPerturber[] = {{Rows<kFitRows>, 5, 1, 1, -1, -1, 1}};

TEST(EngineSeries, ChecksRejectFaultyDeclarations) {
    // The sound declaration is the control. Without it, a SeriesFits that rejected everything
    // would pass the rest of this test.
    static_assert(SeriesFits(PlanetSeries{5, kTwoBodies, kGood}));
    const struct {
        PlanetSeries series;
        const char* what;
    } faulty[] = {
        {{5, kTwoBodies, kJOutside}, "j outside"},
        {{5, kTwoBodies, kIOutside}, "i outside"},
        {{5, kTwoBodies, kPowerAboveMax}, "k above its maximum"},
        {{5, kTwoBodies, kFirstRowPowered}, "first row with k > 0"},
        {{5, kTwoBodies, kPoweredAfterOther}, "k > 0 after another argument"},
        {{5, kTwoBodies, kBeyondOwnTable}, "beyond the own table"},
        {{5, kTwoBodies, kBeyondPerturberTable}, "beyond the perturber table"},
        {{5, kOwnOnly, kGood}, "perturber without a mean anomaly"},
        {{7, kTwoBodies, kGood}, "own body without a mean anomaly"},
        {{5, kTwoBodies, kOwnAsPerturber}, "the body perturbing itself"},
    };
    // Checked at run time so that a failure names the kind of fault that slipped through.
    for (const auto& f : faulty) EXPECT_FALSE(SeriesFits(f.series)) << f.what;
    static_assert(!SeriesFits(PlanetSeries{5, kTwoBodies, kJOutside}));  // also at compile time
}

TEST(EngineFrames, MeanObliquity) {
    EXPECT_DOUBLE_EQ(MeanObliquity(0.0), 23.43929111);
    // The terms in T come to 46.813777 arc-seconds, or 0.0130038 degrees, for one century. Doubles
    // near 23 lie 3.6e-15 apart, so a tolerance of 1e-15 in effect asks for equality to the last
    // bit.
    EXPECT_NEAR(MeanObliquity(1.0), 23.43929111 - (46.815 + 0.00059 - 0.001813) / 3600.0, 1e-15);
    Vec3 v{0.3, -0.4, 0.5};
    // Both rotations change v in place, so the starting vector is kept for the comparison.
    const Vec3 in = v;
    const Frame f = MakeFrame(0.37, 0.0);
    EclipticToEquatorial(v, f);
    EquatorialToEcliptic(v, f);
    EXPECT_NEAR(v.x, in.x, 1e-15);
    EXPECT_NEAR(v.y, in.y, 1e-15);
    EXPECT_NEAR(v.z, in.z, 1e-15);
}

TEST(EngineFrames, NutationStaysSmall) {
    // The nutation moves the equinox by at most about 19" in longitude and 10" in obliquity.
    for (double t = -2.0; t <= 2.0; t += 0.0137) {
        const Frame f = MakeFrame(t, 0.0);
        Vec3 v{1, 0, 0};
        ApplyNutation(v, f);
        // The x axis points to the equinox, so the y and z parts it gains together measure the
        // shift in longitude, however they are split between the two. Dividing by 206264.8 turns
        // arc-seconds into radians.
        EXPECT_LT(std::hypot(v.y, v.z), 20.0 / 206264.8);
        Vec3 w{0, 1, 0};
        ApplyNutation(w, f);
        // A change of obliquity turns the frame about the x axis, which shows as the z part gained
        // by the y axis.
        EXPECT_LT(std::abs(w.z), 10.5 / 206264.8);
    }
}

// MJD 51544.0 lies half a day before the epoch 51544.5, hence the -0.5 days in the expected value:
// they take 0.0329 h off 6.6974 h.
TEST(EngineFrames, LocalSiderealTime) {
    // At J2000.0, 0h UT (MJD 51544) the Greenwich mean sidereal time is 6.6645 h.
    EXPECT_NEAR(LocalSiderealTime(51544.0, 0.0), 6.697374558 + 8640184.812866 * (-0.5 / 36525) / 3600, 1e-9);
    // West longitudes are negative and the result stays in [0, 24).
    const double gmst = LocalSiderealTime(51544.0, 0.0);
    // 120 degrees west is 8 hours. 6.66 - 8 is negative, so the expected value needs a day added:
    // 22.66 h.
    EXPECT_NEAR(LocalSiderealTime(51544.0, -120.0), gmst - 8.0 + 24.0, 1e-9);
    EXPECT_NEAR(LocalSiderealTime(51544.0, 90.0), gmst + 6.0, 1e-9);
    // The range also covers negative day numbers, where a plain remainder would come out negative.
    for (double mjd = -700000.0; mjd < 3000000.0; mjd += 12345.678) {
        for (double lon : {-179.99, -90.0, 0.0, 45.5, 179.99}) {
            const double h = LocalSiderealTime(mjd, lon);
            EXPECT_GE(h, 0.0);
            EXPECT_LT(h, 24.0);
        }
    }
    // One solar day later the sidereal clock is about 3m56s ahead.
    EXPECT_NEAR(std::fmod(LocalSiderealTime(51545.25, 10) - LocalSiderealTime(51544.25, 10) + 24, 24),
                0.0657098, 1e-6);
}

TEST(EngineAscendant, RisesOnTheEasternHorizon) {
    // Independent check: the ascendant is the point of the ecliptic on the horizon, in the east.
    const double lats[] = {0.0, 43.1333, -33.8667, 66.0, -54.8, 89.0 - 1.0 / 60, -(89.0 + 59.0 / 60.0)};
    const double lons[] = {131.9, -118.25, 0.0, 37.583};
    for (double lat : lats) {
        for (double lon : lons) {
            for (double t = -1.0; t < 1.0; t += 0.01371) {
                const Frame f = MakeFrame(t, CalcAyanamsa(1, t));
                BodyPosition asc;
                CalcAscendant(asc, f, lon, lat);
                ASSERT_GE(asc.dTropLon, 0.0);
                ASSERT_LT(asc.dTropLon, 360.0);
                // T counts Julian centuries from MJD 51544.5, and an hour of sidereal time is 15
                // degrees.
                const double theta = LocalSiderealTime(36525.0 * t + 51544.5, lon) * 15.0;
                // The hour angle is negative east of the meridian, so a rising point has sin(h) <
                // 0. The altitude alone would also accept the setting point opposite.
                const double h = (theta - asc.dRA) * kDegToRad;
                const double d = asc.dDecl * kDegToRad, p = lat * kDegToRad;
                const double sinAlt = std::sin(p) * std::sin(d) + std::cos(p) * std::cos(d) * std::cos(h);
                EXPECT_NEAR(sinAlt, 0.0, 1e-9) << lat << " " << lon << " " << t;
                EXPECT_LT(std::sin(h), 1e-9) << "not rising: " << lat << " " << lon << " " << t;
                // Between 0 and 180 degrees after the midheaven.
                const double eps = MeanObliquity(t) * kDegToRad;
                // The ecliptic longitude of the midheaven, from the sidereal time and the
                // obliquity. atan2 returns it within +-180 degrees, so the 720 added below keeps
                // the fmod argument positive.
                const double mc =
                    std::atan2(std::sin(theta * kDegToRad), std::cos(eps) * std::cos(theta * kDegToRad)) *
                    kRadToDeg;
                const double after = std::fmod(asc.dTropLon - mc + 720.0, 360.0);
                EXPECT_GE(after, 0.0);
                EXPECT_LE(after, 180.0);
                EXPECT_EQ(asc.dEclLat, 0.0);
                EXPECT_EQ(asc.dDist, 1.0);
                EXPECT_EQ(asc.dGeoLon, asc.dTropLon);
                // The sidereal longitude is the tropical one less the ayanamsa; 360 is added for
                // places where that falls below 0.
                EXPECT_NEAR(asc.dLon, std::fmod(asc.dTropLon - f.ayanamsa + 360.0, 360.0), 1e-12);
            }
        }
    }
}

// The right ascension has to match a plain rotation by the obliquity, without ApplyNutation. The
// horizon test above pairs it with mean sidereal time, so nutation in only one of the two would
// spoil the altitude.
TEST(EngineAscendant, RightAscensionCarriesNoNutation) {
    const Frame f = MakeFrame(0.1, 0.0);
    BodyPosition asc;
    CalcAscendant(asc, f, 10.0, 50.0);
    Vec3 v = SphericalToCartesian(1.0, 0.0, asc.dTropLon);
    EclipticToEquatorial(v, f);
    const Spherical eq = CartesianToSpherical(v);
    EXPECT_NEAR(asc.dRA, eq.lon, 1e-12);
    EXPECT_NEAR(asc.dDecl, eq.lat, 1e-12);
}

TEST(EngineAyanamsa, Types) {
    const double node0 = 125.0445222, sun0 = 280.4660694;
    const double rad = M_PI / 180.0;
    // The nutation in longitude at T = 0 comes to about -13.65", or -0.0038 degrees. It is added
    // to every base value below: type 1 gives 23.8569 - 0.0038 = 23.8531.
    const double nut0 = (-17.23 * std::sin(node0 * rad) - 1.27 * std::sin(2 * sun0 * rad)) / 3600.0;
    // clang-format off
    const struct { int type; double base; } cases[] = {
        {1, 23.85686461}, {2, 22.40686461}, {3, 23.75536461}, {4, 20.05242017}, {5, 20.876944},
        {6, 24.74853127}, {7, 23.47992016}, {8, 22.899444},   {9, 23.13186461}, {10, 20.569722},
        {11, 23.85686461}, {-1, 23.85686461}, {1000, 23.85686461},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_NEAR(CalcAyanamsa(c.type, 0.0), c.base + nut0, 1e-8) << c.type;
    EXPECT_NEAR(CalcAyanamsa(1, 0.0), 23.8531, 1e-4);
    for (double t : {-50.0, -1.0, 0.0, 0.3, 20.0}) {
        // Type 0 has to be exactly zero at all these times, so not even the nutation is added.
        EXPECT_EQ(CalcAyanamsa(0, t), 0.0);
        EXPECT_NEAR(CalcAyanamsa(9, t), (CalcAyanamsa(1, t) + CalcAyanamsa(2, t)) / 2.0, 1e-12);
        EXPECT_EQ(CalcAyanamsa(11, t), CalcAyanamsa(1, t));
    }
    // About 50.3" a year of precession; the nutation terms add up to 18.5" either way.
    EXPECT_NEAR((CalcAyanamsa(1, 0.1) - CalcAyanamsa(1, 0.0)) * 3600.0, 502.8, 37.0);
    EXPECT_STREQ(AyanamsaName(1), "Lahiri (Chitrapaksha)");
    EXPECT_STREQ(AyanamsaName(9), "(Lahiri+Raman)/2");
    EXPECT_STREQ(AyanamsaName(0), "Tropical");
}

// The comparison is exact: taking off an ayanamsa of 0 must not change a bit, for instance through
// another reduction to one turn.
TEST(EngineAyanamsa, TropicalLeavesLongitudesAlone) {
    const Moment m = MakeMoment(0.12, CalcAyanamsa(0, 0.12));
    BodyPosition sun, moon;
    CalcSun(sun, m);
    CalcMoon(moon, m);
    EXPECT_EQ(sun.dLon, sun.dTropLon);
    EXPECT_EQ(moon.dLon, moon.dTropLon);
}

// Type 0 is the mean Gregorian year and type 2 the Julian year. An unknown type such as -1 gets
// 360 days.
TEST(EngineYearLength, Types) {
    EXPECT_EQ(CalcYearLength(0), 365.2425);
    EXPECT_EQ(CalcYearLength(1), 360.0);
    EXPECT_EQ(CalcYearLength(2), 365.25);
    EXPECT_EQ(CalcYearLength(3), 360.0);
    EXPECT_EQ(CalcYearLength(-1), 360.0);
}

TEST(EnginePluto, PrecessionFrom1950) {
    // At the epoch 1950.0 the precession is the identity, also where x changes sign.
    for (double l = 0.0; l < 360.0; l += 7.3) {
        for (double b : {-17.0, -3.9, 0.0, 12.5}) {
            // PrecessFrom1950 overwrites its longitude and latitude, so it works on copies. Its
            // last argument is in centuries from 2000: -0.5 is 1950 itself.
            double l2 = l, b2 = b;
            PrecessFrom1950(l2, b2, -0.5);
            // Up to the routine's own radian (57.2957795 degrees): below a milli-arc-second.
            EXPECT_NEAR(Wrap180(l2 - l), 0.0, 3e-7) << l;
            EXPECT_NEAR(b2, b, 3e-7);
        }
    }
    // Otherwise the longitude moves by the general precession and stays continuous through x = 0.
    double prev = -1;
    for (double l = 0.0; l < 360.0; l += 0.25) {
        double l2 = l, b2 = -3.9;
        PrecessFrom1950(l2, b2, 0.5);  // one century later
        // 1.3965 degrees is a century of precession at about 50.3" a year. The margin is there
        // because off the ecliptic the shift varies with the longitude.
        EXPECT_NEAR(Wrap180(l2 - l), 1.3965, 0.02) << l;
        // The starting value -1 marks that there is no previous point yet. A wrong quadrant would
        // show here as a jump of about 180 degrees instead of the step of 0.25.
        if (prev >= 0) {
            EXPECT_NEAR(Wrap180(l2 - prev), 0.25, 0.01) << l;
        }
        prev = l2;
    }
}

using BodyRoutine = void (*)(BodyPosition&, const Moment&);

// The Moon and the nodes need only the frame of a moment.
void Moon(BodyPosition& rec, const Moment& m) {
    CalcMoon(rec, m);
}
// CalcRahu also accepts a bare Frame, as the daily motion test shows. Pointers to functions allow
// no conversion of parameters, so the wrapper supplies the exact signature of BodyRoutine.
void Rahu(BodyPosition& rec, const Moment& m) {
    CalcRahu(rec, m);
}
void Ketu(BodyPosition& rec, const Moment& m) {
    CalcKetu(rec, m);
}

// The position in this table is the body number in the failure messages. The loops below count to
// 12, so they have to change with it. The ascendant is not here because it also needs a longitude
// and a latitude.
const BodyRoutine kBodies[] = {CalcSun,    Moon, CalcMercury, CalcVenus,  CalcMars,    CalcJupiter,
                               CalcSaturn, Rahu, Ketu,        CalcUranus, CalcNeptune, CalcPluto};

TEST(EngineBodies, FiniteFromMinusToPlusHundredCenturies) {
    for (double t = -100.0; t <= 100.0; t += 0.731) {
        for (int type = 0; type <= 10; type += 5) {
            const Moment m = MakeMoment(t, CalcAyanamsa(type, t));
            BodyPosition rec[13];
            // Slot 12 holds the ascendant, after the twelve bodies of kBodies.
            CalcAscendant(rec[12], m, -77.0, -54.0);
            for (int b = 0; b < 12; ++b) kBodies[b](rec[b], m);
            for (const BodyPosition& r : rec) {
                for (double v : {r.dTropLon, r.dLon, r.dEclLon, r.dEclLat, r.dDist, r.dRA, r.dDecl,
                                 r.dHelioLon, r.dHelioLat, r.dHelioDist, r.dGeoDist, r.dGeoLat, r.dGeoLon}) {
                    // This asks for finite values also in fields that mean little for a record,
                    // such as the heliocentric place of the ascendant. ASSERT ends the test at the
                    // first bad value.
                    ASSERT_TRUE(std::isfinite(v)) << "T = " << t;
                }
                ASSERT_GE(r.dLon, 0.0);
                // The upper end is excluded, so an angle that rounds up to 360 has to come out as
                // 0.
                ASSERT_LT(r.dLon, 360.0);
                ASSERT_GE(r.dTropLon, 0.0);
                ASSERT_LT(r.dTropLon, 360.0);
                ASSERT_GE(r.dRA, 0.0);
                ASSERT_LT(r.dRA, 360.0);
            }
        }
    }
}

TEST(EngineBodies, PhysicalRanges) {
    for (double t = -1.0; t <= 1.0; t += 0.00917) {
        const Moment m = MakeMoment(t, CalcAyanamsa(1, t));
        BodyPosition sun, moon, mercury, venus, planet;
        CalcSun(sun, m);
        // The dGeo fields hold the place as seen from the Sun, which for the Sun itself is the
        // origin.
        EXPECT_EQ(sun.dGeoDist, 0.0);
        EXPECT_EQ(sun.dGeoLon, 0.0);
        EXPECT_EQ(sun.dGeoLat, 0.0);
        // The Sun's dHelioLon is the direction from the Sun to the Earth, opposite to where the
        // Earth sees the Sun. Wrap180 absorbs the full turn when the sum passes 360.
        EXPECT_NEAR(Wrap180(sun.dHelioLon - m.sunGeo.lon - 180.0), 0.0, 1e-9);
        EXPECT_NEAR(Wrap180(sun.dHelioLon - sun.dTropLon - 180.0), 0.0, 0.02);  // aberration and nutation
        EXPECT_GT(sun.dDist, 0.983);
        EXPECT_LT(sun.dDist, 1.017);
        CalcMoon(moon, m);
        // The Moon's distance is in Earth radii, unlike the astronomical units of the Sun and the
        // planets.
        EXPECT_GT(moon.dDist, 55.5);
        EXPECT_LT(moon.dDist, 64.5);
        CalcMercury(mercury, m);
        // An inner planet never strays far from the Sun in the sky: about 28 degrees for Mercury
        // and 47 for Venus. A wrong Sun in the geocentric step would break these limits.
        EXPECT_LT(std::abs(Wrap180(mercury.dTropLon - sun.dTropLon)), 28.5);
        CalcVenus(venus, m);
        EXPECT_LT(std::abs(Wrap180(venus.dTropLon - sun.dTropLon)), 47.5);
        // clang-format off
        const struct { BodyRoutine routine; double lo, hi; } outer[] = {
            {CalcJupiter, 4.9, 5.5}, {CalcSaturn, 9.0, 10.1}, {CalcUranus, 18.2, 20.2},
            {CalcNeptune, 29.7, 30.4}, {CalcPluto, 29.6, 49.4},
        };
        // clang-format on
        for (const auto& o : outer) {
            o.routine(planet, m);
            EXPECT_GT(planet.dHelioDist, o.lo);
            EXPECT_LT(planet.dHelioDist, o.hi);
            EXPECT_EQ(planet.dHelioDist, planet.dGeoDist);
        }
    }
}

TEST(EngineBodies, DailyMotionAndNodeRegression) {
    const double day = 1.0 / 36525.0;
    const Moment now = MakeMoment(0.2, CalcAyanamsa(1, 0.2));
    // Both moments get the same ayanamsa, so the difference of their dLon is the body's motion
    // alone.
    const Moment next = MakeMoment(0.2 + day, CalcAyanamsa(1, 0.2));
    BodyPosition a, b;
    CalcSun(a, now);
    CalcSun(b, next);
    EXPECT_NEAR(Wrap180(b.dLon - a.dLon), 1.0, 0.05);
    CalcMoon(a, now);
    CalcMoon(b, next);
    EXPECT_NEAR(Wrap180(b.dLon - a.dLon), 13.2, 2.0);
    CalcRahu(a, now);
    CalcRahu(b, MakeFrame(0.2 + 365.25 * day, CalcAyanamsa(1, 0.2)));
    // The node runs backwards through the zodiac once in about 18.6 years, which is 19.34 degrees
    // a year.
    EXPECT_NEAR(Wrap180(b.dTropLon - a.dTropLon), -19.34, 0.05);
}

TEST(EngineBodies, ApparentDiffersFromGeometricByUpToAnArcMinute) {
    double largest = 0.0;
    for (double t = -1.0; t <= 1.0; t += 0.05) {
        const Moment m = MakeMoment(t, 0.0);
        BodyPosition mars;
        CalcMars(mars, m);
        // The dGeo fields supply the heliocentric place, in the order distance, latitude,
        // longitude.
        const Spherical helio{mars.dGeoDist, mars.dGeoLat, mars.dGeoLon};
        const GeocentricResult geo = GeocentricPosition(helio, m.sunGeo, kGeometric, kMars, t);
        const GeocentricResult app = GeocentricPosition(helio, m.sunGeo, kApparent, kMars, t);
        // The angle between the geometric and the apparent direction, from their dot product over
        // both lengths, in arc-seconds. Rounding can lift the quotient just above 1 for nearly
        // equal directions, where acos would give a NaN, hence the min.
        const double shift =
            std::acos(std::min(1.0, (geo.geo.x * app.geo.x + geo.geo.y * app.geo.y + geo.geo.z * app.geo.z) /
                                        (geo.dist0 * std::hypot(app.geo.x, app.geo.y, app.geo.z)))) *
            kRadToDeg * 3600.0;
        EXPECT_LT(shift, 75.0);
        largest = std::max(largest, shift);
    }
    // The upper limit alone would also pass if kApparent changed nothing, so the largest shift has
    // to be a real one.
    EXPECT_GT(largest, 30.0);
}

}  // namespace

namespace {

// Compares bytes, so +0 and -0 differ while identical NaNs match. Padding would be compared too,
// so this relies on BodyPosition having none.
bool SameRecord(const BodyPosition& a, const BodyPosition& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Every body reads its Sun from the moment it is given, so neither the order of the routines nor a Sun
// of another moment computed in between changes a bit of any record.
TEST(EngineMoment, PlanetsNeedNoSunComputedFirst) {
    for (double t : {-20.0, -1.3, 0.0, 0.2297, 1.5, 40.0}) {
        const Moment m = MakeMoment(t, CalcAyanamsa(1, t));
        const Moment other = MakeMoment(t + 0.37, CalcAyanamsa(2, t + 0.37));
        for (int b = 0; b < 12; ++b) {
            BodyPosition alone, afterSun, afterOther, sun;
            kBodies[b](alone, m);
            CalcSun(sun, m);
            kBodies[b](afterSun, m);
            CalcSun(sun, other);
            // (b + 5) % 12 is never b itself, so a different body at a different moment runs in
            // between. Anything a routine kept from its last call would then show up in
            // afterOther.
            kBodies[(b + 5) % 12](sun, other);
            kBodies[b](afterOther, m);
            EXPECT_TRUE(SameRecord(alone, afterSun)) << "body " << b << " at T = " << t;
            EXPECT_TRUE(SameRecord(alone, afterOther)) << "body " << b << " at T = " << t;
        }
        // The moment's Sun is the Sun's own series at T.
        const Spherical sun = SunSeries(t);
        // Equality is exact because MakeMoment has to hand on the series result unchanged, without
        // nutation or aberration.
        EXPECT_EQ(m.sunGeo.lon, sun.lon);
        EXPECT_EQ(m.sunGeo.lat, sun.lat);
        EXPECT_EQ(m.sunGeo.r, sun.r);
    }
}
