// The precise engine against the library's own calls at the same moments (swe_calc_ut with and without
// the sidereal flag, swe_houses_ex for the ascendant), the true node, a BC date, the classic formulas
// for the ayanamsas the library does not define, and its use from several threads.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "astro/engine.h"

namespace {

using namespace qz::astro;

// Runs the precise engine and the Swiss Ephemeris library side by side at the same moments and
// bounds the differences in arc-seconds. Helpers turn Julian days into the engine's centuries,
// make the direct library calls and gather the worst and rms differences. An engine call takes two
// steps: a moment or frame is made for a time and an ayanamsa type, then a body or the ascendant
// is computed from it. The sidereal mode and the data folder are settings outside the engine
// object, so the tests set them just before use and restore the folder. Further tests cover the
// node kinds, the range where the classic engine takes over, and concurrent use.
constexpr double kJdJ2000 = 2451545.0;

// The day count stays in universal time; one century is 36525 days, so JD 2488070 gives 1.0.
double CenturiesOfJd(double jd) {
    return (jd - kJdJ2000) / 36525.0;
}

// Takes the short way round the circle. fmod leaves d between -360 and 360, so one correction is
// enough: 0.0001 against 359.9999 gives -359.9998, then 0.0002 degrees, or 0.72 arc-seconds.
double DiffArcsec(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d * 3600.0;
}

// clang-format off
struct BodyCase { Body body; int planet; const char* name; };
// Rahu is entered with the mean node; the body test swaps in the true node when the engine uses
// it. Ketu has no row and is checked against Rahu in a test of its own.
const BodyCase kBodies[] = {
    {Body::kSun, SE_SUN, "sun"},           {Body::kMoon, SE_MOON, "moon"},
    {Body::kMercury, SE_MERCURY, "mercury"}, {Body::kVenus, SE_VENUS, "venus"},
    {Body::kMars, SE_MARS, "mars"},         {Body::kJupiter, SE_JUPITER, "jupiter"},
    {Body::kSaturn, SE_SATURN, "saturn"},   {Body::kUranus, SE_URANUS, "uranus"},
    {Body::kNeptune, SE_NEPTUNE, "neptune"}, {Body::kPluto, SE_PLUTO, "pluto"},
    {Body::kRahu, SE_MEAN_NODE, "rahu"},
};
// clang-format on

// The library's own longitude and latitude at a moment of universal time: tropical, or sidereal with
// Lahiri's ayanamsa.
void LibraryPosition(double jdUt, int planet, bool lahiri, double& lon, double& lat) {
    // swe_calc_ut writes six values whatever is needed, so the array must hold six; only longitude
    // and latitude are used.
    double x[6];
    char err[AS_MAXCH];
    // Selects the library's built-in Moshier ephemeris, which needs no data files.
    int flag = SEFLG_MOSEPH;
    if (lahiri) {
        // The mode is library state that outlasts the call and the engine may have changed it, so
        // it is set again before each sidereal request.
        swe_set_sid_mode(SE_SIDM_LAHIRI, 0.0, 0.0);
        flag |= SEFLG_SIDEREAL;
    }
    // A negative return means an error. ASSERT macros work only in functions returning void, which
    // is why the results go out through references.
    ASSERT_GE(swe_calc_ut(jdUt, planet, flag, x, err), 0) << err;
    lon = x[0];
    lat = x[1];
}

double LibraryAscendant(double jdUt, double lat, double eastLon, bool lahiri) {
    double cusps[13], ascmc[10];
    int flag = SEFLG_MOSEPH;
    if (lahiri) {
        swe_set_sid_mode(SE_SIDM_LAHIRI, 0.0, 0.0);
        flag |= SEFLG_SIDEREAL;
    }
    // The library takes latitude before longitude, while the engine's Ascendant takes longitude
    // first. 'P' asks for Placidus houses, whose twelve cusps start at index 1, hence the array of
    // 13; the ascendant is ascmc[0].
    swe_houses_ex(jdUt, flag, lat, eastLon, 'P', cusps, ascmc);
    return ascmc[0];
}

struct Worst {
    double lon = 0.0, lat = 0.0, sum2 = 0.0;
    int n = 0;
    void Add(double dLon, double dLat) {
        lon = std::max(lon, std::abs(dLon));
        lat = std::max(lat, std::abs(dLat));
        // Squares are summed for longitude only; the caller divides by n and takes the root, so at
        // least one Add must come first.
        sum2 += dLon * dLon;
        ++n;
    }
};

// Moments 1800..2200 at random, and a few ancient ones (1000, 500 BC, 2500 BC).
std::vector<double> Moments() {
    std::vector<double> jd;
    // The generator is seeded afresh in each call, so every body and mode is tested at the same
    // 123 moments.
    std::mt19937 rng(15);
    std::uniform_real_distribution<double> span(2378496.5, 2524593.5);  // 1800-01-01 .. 2200-01-01
    for (int i = 0; i < 120; ++i) jd.push_back(span(rng));
    for (double ancient : {2086307.5, 1538432.7, 807954.2}) jd.push_back(ancient);
    return jd;
}

TEST(PreciseEngine, BodiesAgreeWithTheLibrarysOwnCalls) {
    for (const NodeKind node : {NodeKind::kMean, NodeKind::kTrue}) {
        const Engine& engine = PreciseEngine(node);
        for (const bool lahiri : {false, true}) {
            for (const BodyCase& c : kBodies) {
                // Only the Rahu row changes with the node kind; the planets are compared with the
                // same library body in both passes.
                const int planet =
                    c.planet == SE_MEAN_NODE && node == NodeKind::kTrue ? SE_TRUE_NODE : c.planet;
                Worst worst;
                for (double jd : Moments()) {
                    const double t = CenturiesOfJd(jd);
                    const Moment m = engine.MomentAt(t, lahiri ? 1 : 0);
                    BodyPosition rec;
                    engine.Calc(c.body, rec, m);
                    double lon, lat;
                    LibraryPosition(jd, planet, lahiri, lon, lat);
                    // dLon has the ayanamsa taken off and dTropLon has not, so each is compared
                    // with the library result of the same kind.
                    const double dLon = DiffArcsec(lahiri ? rec.dLon : rec.dTropLon, lon);
                    const double dLat = (rec.dEclLat - lat) * 3600.0;
                    EXPECT_LE(std::abs(dLon), 0.5) << c.name << " at JD " << jd;
                    EXPECT_LE(std::abs(dLat), 0.5) << c.name << " at JD " << jd;
                    worst.Add(dLon, dLat);
                    if (!lahiri) {
                        // Type 0 must leave the longitude untouched, hence exact equality and not
                        // a bound.
                        EXPECT_EQ(rec.dTropLon, rec.dLon) << "tropical " << c.name;
                        // The right ascension and declination of the true equator of date.
                        double eq[6];
                        char err[AS_MAXCH];
                        // With the equatorial flag the first two values are right ascension and
                        // declination, both in degrees. Right ascension wraps at 360 and so goes
                        // through DiffArcsec; declination does not.
                        swe_calc_ut(jd, planet, SEFLG_MOSEPH | SEFLG_EQUATORIAL, eq, err);
                        EXPECT_LE(std::abs(DiffArcsec(rec.dRA, eq[0])), 0.5) << c.name << " at JD " << jd;
                        EXPECT_LE(std::abs(rec.dDecl - eq[1]) * 3600.0, 0.5) << c.name << " at JD " << jd;
                    }
                }
                std::printf("%s node, %-8s %-8s longitude rms %.2e\" max %.2e\", latitude max %.2e\"\n",
                            node == NodeKind::kTrue ? "true" : "mean", lahiri ? "Lahiri" : "tropical", c.name,
                            std::sqrt(worst.sum2 / worst.n), worst.lon, worst.lat);
            }
        }
    }
}

TEST(PreciseEngine, AscendantAgreesWithTheLibrarysHouses) {
    const Engine& engine = PreciseEngine(NodeKind::kMean);
    std::mt19937 rng(16);
    // Latitudes stop short of the polar circles, beyond which Placidus houses are not defined.
    std::uniform_real_distribution<double> latitude(-66.0, 66.0), longitude(-180.0, 180.0);
    for (const bool lahiri : {false, true}) {
        Worst worst;
        for (double jd : Moments()) {
            const double lat = latitude(rng), lon = longitude(rng);
            // A frame is enough for the ascendant; no full moment is made.
            const Frame f = engine.FrameAt(CenturiesOfJd(jd), lahiri ? 1 : 0);
            BodyPosition asc;
            engine.Ascendant(asc, f, lon, lat);
            const double d =
                DiffArcsec(lahiri ? asc.dLon : asc.dTropLon, LibraryAscendant(jd, lat, lon, lahiri));
            EXPECT_LE(std::abs(d), 1.0) << "JD " << jd << " at " << lat << " " << lon;
            // The ascendant is a point of the ecliptic itself, so its latitude is exactly zero.
            EXPECT_EQ(asc.dEclLat, 0.0);
            worst.Add(d, 0.0);
        }
        std::printf("%-8s ascendant rms %.2e\" max %.2e\"\n", lahiri ? "Lahiri" : "tropical",
                    std::sqrt(worst.sum2 / worst.n), worst.lon);
    }
}

TEST(PreciseEngine, TrueNodeSwingsAboutTheMeanOneAndKetuFacesIt) {
    const Engine& mean = PreciseEngine(NodeKind::kMean);
    const Engine& trueNode = PreciseEngine(NodeKind::kTrue);
    EXPECT_EQ(trueNode.Node(), NodeKind::kTrue);
    double largest = 0.0;
    // Three years in steps of 2.3 days give 477 samples, enough to catch the node's swing near its
    // widest.
    for (double jd = 2451545.0; jd < 2451545.0 + 3 * 365.25; jd += 2.3) {
        // One moment serves both engines, so any difference between the two Rahus comes from the
        // node kind alone.
        const Moment m = trueNode.MomentAt(CenturiesOfJd(jd), 1);
        BodyPosition meanRahu, trueRahu, trueKetu;
        mean.Calc(Body::kRahu, meanRahu, m);
        trueNode.Calc(Body::kRahu, trueRahu, m);
        trueNode.Calc(Body::kKetu, trueKetu, m);
        const double swing = std::abs(DiffArcsec(trueRahu.dLon, meanRahu.dLon)) / 3600.0;
        EXPECT_LT(swing, 2.0);
        largest = std::max(largest, swing);
        // The sum may pass 360 degrees; DiffArcsec removes the full turn.
        EXPECT_NEAR(DiffArcsec(trueKetu.dLon, trueRahu.dLon + 180.0), 0.0, 1e-6);
        EXPECT_EQ(trueKetu.dEclLat, -trueRahu.dEclLat);
        EXPECT_EQ(trueRahu.dDist, 1.0);
    }
    // The lower limit matters as much as the upper one: an engine that returned the mean node for
    // both kinds would show no swing and pass every check in the loop.
    EXPECT_GT(largest, 1.2);  // the true node runs up to nearly 2 degrees from the mean one
}

TEST(PreciseEngine, AyanamsaOfTheLibraryOrOfTheClassicFormula) {
    const Engine& engine = PreciseEngine(NodeKind::kMean);
    for (double t : {-25.0, -2.0, 0.0, 0.26, 1.8}) {
        for (int type = 0; type <= 10; ++type) {
            int mode = -1;
            // Read before the test sets the sidereal mode for this type, so the engine cannot get
            // the right value merely by finding that mode in place.
            const double value = engine.Ayanamsa(type, t);
            // The mode is used only when the call returns true; otherwise the classic formula is
            // the reference.
            if (LibraryAyanamsa(type, &mode)) {
                double aya = 0.0;
                char err[AS_MAXCH];
                swe_set_sid_mode(mode, 0.0, 0.0);
                swe_get_ayanamsa_ex_ut(kJdJ2000 + 36525.0 * t, SEFLG_MOSEPH, &aya, err);
                // Equality is exact because the engine should pass on the library's own number,
                // not an approximation of it.
                EXPECT_EQ(value, aya) << type;
            } else {
                EXPECT_EQ(value, CalcAyanamsa(type, t)) << type;
            }
        }
        // A type past the last one, 10, is treated as type 1.
        EXPECT_EQ(engine.Ayanamsa(11, t), engine.Ayanamsa(1, t));
    }
    // Lahiri's, Raman's, Krishnamurti's, Usha-Shashi's, Yukteshwar's and Fagan/Bradley's are the
    // library's; Deva-datta, Sundara Ranjan, (Lahiri+Raman)/2 and Shill Pond keep their formulas.
    for (int type : {1, 2, 3, 4, 5, 6}) EXPECT_TRUE(LibraryAyanamsa(type)) << type;
    for (int type : {0, 7, 8, 9, 10}) EXPECT_FALSE(LibraryAyanamsa(type)) << type;
}

TEST(PreciseEngine, BeforeTheCommonEraAndOutsideItsRange) {
    const Engine& engine = PreciseEngine(NodeKind::kMean);
    // 15 March 500 BC (astronomical year -499), noon UT: the Moon as the library has it.
    const double jd = 1538432.0;
    const Moment m = engine.MomentAt(CenturiesOfJd(jd), 0);
    BodyPosition moon;
    engine.Calc(Body::kMoon, moon, m);
    double lon, lat;
    LibraryPosition(jd, SE_MOON, false, lon, lat);
    // The Moon moves about half an arc-second per second of time, so this bound also fails if
    // delta T is off by more than a second or two.
    EXPECT_NEAR(DiffArcsec(moon.dTropLon, lon), 0.0, 0.5);
    // The library's delta T there is hours; the classic series apply none.
    EXPECT_GT((m.jdTt - jd) * 24.0, 4.0);
    EXPECT_TRUE(engine.Covers(CenturiesOfJd(jd)));
    // The built-in ephemeris ends near 3000 BC and AD 3000: the classic series take over there.
    EXPECT_FALSE(engine.Covers(CenturiesOfJd(600000.0)));
    EXPECT_FALSE(engine.Covers(CenturiesOfJd(2900000.0)));
    // EngineAt looks at the time as well as the kind asked for, so callers may get a different
    // engine from the one they named.
    EXPECT_EQ(EngineAt(EngineKind::kPrecise, NodeKind::kMean, CenturiesOfJd(2900000.0)).Kind(),
              EngineKind::kClassic);
    EXPECT_EQ(EngineAt(EngineKind::kPrecise, NodeKind::kTrue, 0.0).Kind(), EngineKind::kPrecise);
    // The classic engine has only the mean node; asking it for the true one is not an error, but
    // Node() reports what is really used.
    EXPECT_EQ(EngineOf(EngineKind::kClassic, NodeKind::kTrue).Node(), NodeKind::kMean);
}

TEST(PreciseEngine, SameResultsFromSeveralThreads) {
    const Engine& engine = PreciseEngine(NodeKind::kTrue);
    // Taking the array by reference keeps its length of 12 in the type, so a shorter array would
    // not compile. The engine is captured by reference too: all threads use the same object.
    const auto compute = [&engine](double t, BodyPosition(&rec)[12]) {
        const Moment m = engine.MomentAt(t, 1);
        for (int b = 0; b < 12; ++b) engine.Calc(static_cast<Body>(b), rec[b], m);
    };
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) times.push_back(-3.0 + 0.15 * i);
    // The single-threaded results are computed first and serve as the reference.
    std::vector<std::array<BodyPosition, 12>> alone(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        BodyPosition rec[12];
        compute(times[i], rec);
        std::copy(std::begin(rec), std::end(rec), alone[i].begin());
    }
    // Sized before any thread starts, so the vector never reallocates while threads write into it.
    std::vector<std::array<BodyPosition, 12>> threaded(times.size());
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) {
        // k is captured by value because the loop changes it while threads run; the rest is
        // captured by reference and lives until the joins.
        threads.emplace_back([&, k] {
            // Thread k takes times k, k + 4, k + 8 and so on. No two threads share an index, so
            // the writes need no lock.
            for (std::size_t i = k; i < times.size(); i += 4) {
                BodyPosition rec[12];
                compute(times[i], rec);
                std::copy(std::begin(rec), std::end(rec), threaded[i].begin());
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (std::size_t i = 0; i < times.size(); ++i) {
        for (int b = 0; b < 12; ++b) {
            // Exact equality: the same input must give the same bits, and any mixing of state
            // between threads would show up as a difference.
            EXPECT_EQ(threaded[i][b].dLon, alone[i][b].dLon) << i << " " << b;
            EXPECT_EQ(threaded[i][b].dRA, alone[i][b].dRA) << i << " " << b;
        }
    }
}

// A folder of data files set by the program is what the engine reads (unless SE_EPHE_PATH is set); a
// folder without files leaves the library on its built-in ephemeris, within a few milli-arc-seconds.
TEST(PreciseEngine, DataFileFolder) {
    if (const char* env = std::getenv("SE_EPHE_PATH"); env != nullptr && *env != '\0') {
        GTEST_SKIP() << "SE_EPHE_PATH is set";
    }
    const Engine& engine = PreciseEngine(NodeKind::kMean);
    // The test starts from no folder set, so an earlier test that left one behind is noticed here.
    EXPECT_EQ(EphemerisFolder(), "");
    const double t = 0.26;
    BodyPosition builtIn, fromFolder;
    engine.Calc(Body::kMoon, builtIn, engine.MomentAt(t, 1));
    // The engine reference was taken before this call; the folder is a global setting, not
    // something fixed when the engine is obtained.
    SetEphemerisFolder("/nonexistent/ephe");
    EXPECT_EQ(EphemerisFolder(), "/nonexistent/ephe");
    engine.Calc(Body::kMoon, fromFolder, engine.MomentAt(t, 1));
    // Clears the folder for the last comparison below and for tests that run later in the process.
    SetEphemerisFolder("");
    EXPECT_EQ(EphemerisFolder(), "");
    std::printf("built-in %.9f, with an empty folder %.9f (%.4f\")\n", builtIn.dLon, fromFolder.dLon,
                DiffArcsec(fromFolder.dLon, builtIn.dLon));
    EXPECT_LT(std::abs(DiffArcsec(fromFolder.dLon, builtIn.dLon)), 0.5);
    BodyPosition again;
    engine.Calc(Body::kMoon, again, engine.MomentAt(t, 1));
    // Exact equality shows that nothing of the folder setting remains once it is cleared.
    EXPECT_EQ(again.dLon, builtIn.dLon);
}

}  // namespace
