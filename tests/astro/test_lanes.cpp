// The classic engine on lanes against its scalar routines, bit for bit, on every code the lanes can run
// (the build for any x86-64 and, where the processor has it, the AVX2 build): the arithmetic on special
// and random arguments, and every body of random moments and places.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "astro/engine.h"
#include "astro/ephemeris.h"
#include "astro/lanes.h"

namespace qz::astro {
namespace {

// Holds the four-lane code to its scalar counterparts by bit pattern, not by tolerance. One test
// slides a window over a list of special and random arguments and compares each lane function with
// its scalar overload. The other builds moments and frames for four random times at once, runs the
// lane versions of the ascendant and the twelve bodies, and repeats each lane through the scalar
// routines. That second test runs once per lane target; the target is shared state, which the
// fixture sets before a case and puts back after it.
std::uint64_t BitsOf(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Equal bits, or both NaN.
::testing::AssertionResult Same(double lane, double scalar) {
    // Comparing bits tells 0.0 from -0.0, which == would call equal. NaNs need the second test
    // because their sign and payload bits may differ between the two paths.
    if (BitsOf(lane) == BitsOf(scalar) || (std::isnan(lane) && std::isnan(scalar)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "lane " << lane << " (0x" << std::hex << BitsOf(lane)
                                         << ") scalar " << scalar << " (0x" << BitsOf(scalar) << ")";
}

// A linear congruential generator modulo 2^64: the unsigned product wraps by definition, so a seed
// gives the same sequence on every platform and a failure can be repeated.
struct Rng {
    std::uint64_t state;
    double Uniform(double lo, double hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 53 bits, which a double holds exactly, and 2^-53 scales them
        // into [0, 1). A state of 2^63 becomes 2^52, then 0.5, so Uniform(-400, 400) returns 0.
        return lo + (hi - lo) * static_cast<double>(state >> 11) * 0x1p-53;
    }
};

std::vector<LaneTarget> Targets() {
    std::vector<LaneTarget> targets = {LaneTarget::kBaseline};
    // AVX2 is listed only where it is the best target of this processor, so the number of
    // registered cases depends on the machine.
    if (BestLaneTarget() == LaneTarget::kAvx2) targets.push_back(LaneTarget::kAvx2);
    return targets;
}

class LaneTargets : public ::testing::TestWithParam<LaneTarget> {
  protected:
    void SetUp() override { SetLaneTarget(GetParam()); }
    // Without this, tests that run later in the same process would stay on the last target chosen
    // here.
    void TearDown() override { SetLaneTarget(BestLaneTarget()); }
};

// The arguments that take the kernels' other paths: zeros of both signs, the reductions' range edges,
// quadrant boundaries, huge and non-finite values.
std::vector<double> SpecialArguments() {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0,
                             -0.0,
                             0.4375,
                             0.6875,
                             1.1875,
                             2.4375,
                             1e300,
                             1e301,
                             1e5,
                             -1e5,
                             99999,
                             1e17,
                             1e-17,
                             inf,
                             -inf,
                             NAN,
                             -NAN,
                             0.5,
                             -0.5,
                             1.5707963267948966,
                             3.14159265358979,
                             4.712388980384,
                             6.283185307179586,
                             1e-310,
                             4503599627370496.0,
                             -4503599627370495.5,
                             2.5,
                             -2.5,
                             360.0,
                             -1e-300};
    // The count is fixed before the loop because the loop appends to v; testing against v.size()
    // would never end.
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The neighbours one step up and down put arguments on both sides of a threshold such as
        // 0.4375. Stepping down from infinity gives the largest finite double, and NaN stays NaN.
        v.push_back(std::nextafter(v[i], inf));
        v.push_back(std::nextafter(v[i], -inf));
        v.push_back(-v[i]);
    }
    Rng rng{7};
    for (int i = 0; i < 4000; ++i) v.push_back(rng.Uniform(-400.0, 400.0));
    // The exponent is cut toward zero to -59..59, so these values spread over many binary
    // magnitudes that the even spread over -400..400 hardly touches.
    for (int i = 0; i < 400; ++i)
        v.push_back(std::ldexp(rng.Uniform(-1.0, 1.0), static_cast<int>(rng.Uniform(-60, 60))));
    return v;
}

// The lanes' arithmetic (inlined into this test's own code, built for any x86-64).
TEST(LaneArithmetic, EachLaneIsTheScalarResult) {
    const std::vector<double> a = SpecialArguments();
    // The window moves by one argument, not four, so apart from those at the two ends each
    // argument passes through all four lane positions.
    for (std::size_t i = 0; i + 4 <= a.size(); ++i) {
        const Lanes x{a[i], a[i + 1], a[i + 2], a[i + 3]};
        // The strides 7 and 5 pair x with distant arguments, while the last two lanes pair it with
        // near ones. At i = 0, lane 1 holds -0.0 in both x and y, a signed-zero case for Atan2.
        const Lanes y{a[(i * 7 + 3) % a.size()], a[(i * 5 + 1) % a.size()], a[i + 1], a[i]};
        Lanes s, c;
        fast::SinCos(x, s, c);
        const Lanes at = fast::Atan(x), at2 = fast::Atan2(y, x), fl = Floor(x), fr = Frac(x);
        const Lanes td = TurnsToDegrees(x), nd = NormalizeDegreesByTurns(x);
        for (int k = 0; k < kLanes; ++k) {
            SCOPED_TRACE(::testing::Message() << "x " << x[k] << " y " << y[k]);
            double ss, cc;
            fast::SinCos(x[k], ss, cc);
            EXPECT_TRUE(Same(s[k], ss));
            EXPECT_TRUE(Same(c[k], cc));
            EXPECT_TRUE(Same(at[k], fast::Atan(x[k])));
            EXPECT_TRUE(Same(at2[k], fast::Atan2(y[k], x[k])));
            // The reference is std::floor itself, so the lane version must also keep the sign of
            // zero and pass infinities through.
            EXPECT_TRUE(Same(fl[k], std::floor(x[k])));
            EXPECT_TRUE(Same(fr[k], Frac(x[k])));
            EXPECT_TRUE(Same(td[k], TurnsToDegrees(x[k])));
            EXPECT_TRUE(Same(nd[k], NormalizeDegreesByTurns(x[k])));
        }
    }
}

// Fields are compared one by one; a field added to BodyPosition goes unchecked until it is listed
// here.
void ExpectSameBody(const BodyPosition& lane, const BodyPosition& scalar) {
    EXPECT_TRUE(Same(lane.dTropLon, scalar.dTropLon));
    EXPECT_TRUE(Same(lane.dLon, scalar.dLon));
    EXPECT_TRUE(Same(lane.dEclLon, scalar.dEclLon));
    EXPECT_TRUE(Same(lane.dEclLat, scalar.dEclLat));
    EXPECT_TRUE(Same(lane.dDist, scalar.dDist));
    EXPECT_TRUE(Same(lane.dRA, scalar.dRA));
    EXPECT_TRUE(Same(lane.dDecl, scalar.dDecl));
    EXPECT_TRUE(Same(lane.dHelioLon, scalar.dHelioLon));
    EXPECT_TRUE(Same(lane.dHelioLat, scalar.dHelioLat));
    EXPECT_TRUE(Same(lane.dHelioDist, scalar.dHelioDist));
    EXPECT_TRUE(Same(lane.dGeoDist, scalar.dGeoDist));
    EXPECT_TRUE(Same(lane.dGeoLat, scalar.dGeoLat));
    EXPECT_TRUE(Same(lane.dGeoLon, scalar.dGeoLon));
}

// Every body of random moments (years -1000 to 5000, some far beyond) and places, lane by lane.
TEST_P(LaneTargets, EveryBodyOfRandomMomentsIsTheScalarOne) {
    Rng rng{GetParam() == LaneTarget::kAvx2 ? 11u : 12u};
    const Engine& classic = ClassicEngine();
    for (int n = 0; n < 500; ++n) {
        double t[kLanes], eastLon[kLanes], lat[kLanes], ayanamsa[kLanes];
        for (int k = 0; k < kLanes; ++k) {
            // Times are in Julian centuries from J2000, so 30 either way is the years -1000 to
            // 5000. Every 25th round widens that to 100 centuries either way.
            t[k] = n % 25 == 0 ? rng.Uniform(-100.0, 100.0) : rng.Uniform(-30.0, 30.0);
            eastLon[k] = rng.Uniform(-180.0, 180.0);
            // Every tenth round lets the latitude run up to the poles; the others stop at 70
            // degrees.
            lat[k] = n % 10 == 0 ? rng.Uniform(-90.0, 90.0) : rng.Uniform(-70.0, 70.0);
            // The four lanes of a round share one ayanamsa type, 0 to 10 in turn, but each has the
            // value for its own time.
            ayanamsa[k] = CalcAyanamsa(n % 11, t[k]);
        }
        if (n % 7 == 0) t[1] = t[0] - 1.0 / (24.0 * 36525.0);  // the hour before a birth, as the chart asks
        const Lanes tl{t[0], t[1], t[2], t[3]}, al{ayanamsa[0], ayanamsa[1], ayanamsa[2], ayanamsa[3]};
        const MomentLanes m = MakeMomentLanes(tl, al);
        const FrameLanes f = MakeFrameLanes(tl, al);
        BodyLanes bodies[12], asc;
        CalcBodiesLanes(bodies, m);
        CalcAscendantLanes(asc, m, Lanes{eastLon[0], eastLon[1], eastLon[2], eastLon[3]},
                           Lanes{lat[0], lat[1], lat[2], lat[3]});
        for (int k = 0; k < kLanes; ++k) {
            SCOPED_TRACE(::testing::Message() << "T " << t[k] << " at " << eastLon[k] << ", " << lat[k]);
            const Moment sm = MakeMoment(t[k], ayanamsa[k]);
            const Frame sf = MakeFrame(t[k], ayanamsa[k]);
            // The inputs that the bodies build on are compared first, so a difference there is
            // reported ahead of the bodies it may spoil. Joining the checks with && gives one
            // plain failure without the values that Same would print.
            EXPECT_TRUE(Same(f.p[k], sf.p) && Same(f.q[k], sf.q) && Same(f.dEps[k], sf.dEps) &&
                        Same(f.cosEps[k], sf.cosEps) && Same(f.sinEps[k], sf.sinEps));
            EXPECT_TRUE(Same(m.sunPos.x[k], sm.sunPos.x) && Same(m.sunVel.z[k], sm.sunVel.z) &&
                        Same(m.sunGeo.lon[k], sm.sunGeo.lon));
            BodyPosition a;
            CalcAscendant(a, sm, eastLon[k], lat[k]);
            ExpectSameBody(LaneOf(asc, k), a);
            for (int b = 0; b < 12; ++b) {
                SCOPED_TRACE(b);
                BodyPosition rec;
                classic.Calc(static_cast<Body>(b), rec, sm);
                // A copy, since the heliocentric fields may be cleared below. Clearing them
                // matches only if rec still has zeros there after the scalar routine.
                BodyPosition lane = LaneOf(bodies[b], k);
                // The Moon, the nodes write no heliocentric fields: compare what the routine writes.
                if (b == 1 || b == 7 || b == 8) lane.dHelioLon = lane.dHelioLat = lane.dHelioDist = 0.0;
                ExpectSameBody(lane, rec);
            }
        }
        // Stops after the first round with a failure, as one bad kernel could otherwise report
        // thousands of differing fields.
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneTargets, ::testing::ValuesIn(Targets()), [](const auto& info) {
    return info.param == LaneTarget::kAvx2 ? std::string("Avx2") : std::string("Baseline");
});

}  // namespace
}  // namespace qz::astro
