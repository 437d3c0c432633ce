// The event search. Each quantity (a body's longitude, its speed, the Moon's elongation) is a track
// cut into cells by the boundaries of the kinds asked for. Between two instants a and b at which the
// track lies in the same cell it cannot have left and come back unless it moved at least the distance
// to a boundary and back, d(a) + d(b); with the track's largest rate v that needs v (b - a) >= d(a) + d(b).
// An interval that fails the test is halved until every piece passes or is one second long. A track that
// only ever moves one way (the Sun, the Moon, the elongation, the mean nodes, the Lagna outside the polar
// circles) crosses exactly the boundaries between its cells, each found by a secant search to the second.
#include "events/search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "astro/angles.h"
#include "astro/engine.h"
#include "chart/compute.h"
#include "chart/dasa.h"
#include "chart/names.h"
#include "chart/vargas.h"

namespace qz::events {

namespace {

using chart::kBodyKetu;
using chart::kBodyLagna;
using chart::kBodyMoon;
using chart::kBodyRahu;
using chart::kBodySun;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The speed of a body: its longitude an hour either side.
constexpr Instant kSpeedHalfWindow = 3600;

// Largest rates of the sidereal longitudes (degrees per day) and of their speeds (degrees per day per
// day), by m_bodies index: a quarter or more above the largest that the classic series and the precise
// engine (true node included) give from 3000 BC to AD 3000. The search checks each pair of instants it
// compares against them and widens a bound that a chart's moments exceed (the series far outside
// their years, the precise engine's small steps between its segments).
struct Bounds {
    double speed;
    double acceleration;
};
// clang-format off
constexpr Bounds kBodyBounds[kEventBodyCount] = {
    //  speed   acceleration
    {   0.0,    0.0    },  // Lagna: from its place's latitude
    {   1.3,    0.002  },  // Sun
    {  17.0,    0.7    },  // Moon
    {   1.0,    0.025  },  // Mars
    {   2.8,    0.25   },  // Mercury
    {   0.31,   0.02   },  // Jupiter
    {   1.6,    0.055  },  // Venus
    {   0.18,   0.03   },  // Saturn
    {   0.32,   0.08   },  // Rahu
    {   0.32,   0.08   },  // Ketu
    {   0.095,  0.01   },  // Uranus
    {   0.055,  0.01   },  // Neptune
    {   0.052,  0.003  },  // Pluto
};
// clang-format on

// The Moon's elongation from the Sun: the Moon's largest speed less the Sun's smallest, with room.
constexpr double kElongationRate = 17.0;

// The engine's routine of each body after the Lagna.
constexpr astro::Body kCalcOf[kEventBodyCount] = {
    astro::Body::kSun,     astro::Body::kSun,     astro::Body::kMoon,   astro::Body::kMars,
    astro::Body::kMercury, astro::Body::kJupiter, astro::Body::kVenus,  astro::Body::kSaturn,
    astro::Body::kRahu,    astro::Body::kKetu,    astro::Body::kUranus, astro::Body::kNeptune,
    astro::Body::kPluto,
};

double Wrap180(double d) {
    d = astro::NormalizeDegrees(d);
    return d >= 180.0 ? d - 360.0 : d;
}

// The largest rate of the ascendant's ecliptic longitude at a latitude, degrees per day. With the
// sidereal angle θ of the meridian, dλ/dθ = (cos ε + tan φ sin ε sin θ) / (cos² θ + (sin θ cos ε +
// tan φ sin ε)²); its largest value over θ and over the obliquities of ten thousand years either side
// of J2000, times the sidereal day's rate, with a fifth more for the grid.
double LagnaRate(double lat) {
    constexpr double kSiderealRate = 360.9856;  // degrees per day
    const double t = std::tan(std::clamp(lat, -89.9, 89.9) * (std::numbers::pi / 180.0));
    double best = 0.0;
    for (const double epsDeg : {22.0, 23.0, 23.44, 24.0, 24.5}) {
        const double ce = std::cos(epsDeg * (std::numbers::pi / 180.0)),
                     se = std::sin(epsDeg * (std::numbers::pi / 180.0));
        for (int i = 0; i < 3600; ++i) {
            const double th = i * (std::numbers::pi / 1800.0);
            const double s = std::sin(th), c = std::cos(th);
            const double q = s * ce + t * se;
            const double den = c * c + q * q;
            if (den < 1e-12) return 1e5;
            best = std::max(best, std::fabs((ce + t * se * s) / den));
        }
    }
    return std::min(1.2 * best * kSiderealRate, 1e5);
}

// The ascendant moves forwards as long as cos ε > |tan φ| sin ε at every obliquity: below 65.5°.
bool LagnaMonotonic(double lat) {
    return std::fabs(lat) < 65.5;
}

// ---- The cells of a track.

// Boundaries of a kind on the circle, in degrees [0, 360).
void AddCuts(EventKind kind, int varga, std::vector<double>& cuts) {
    switch (kind) {
        case EventKind::kSign:
            for (int i = 0; i < 12; ++i) cuts.push_back(30.0 * i);
            return;
        case EventKind::kNakshatra:
            for (int i = 0; i < 27; ++i) cuts.push_back(40.0 * i / 3.0);
            return;
        case EventKind::kPada:
            for (int i = 0; i < 108; ++i) cuts.push_back(10.0 * i / 3.0);
            return;
        case EventKind::kTithi:
            for (int i = 0; i < 30; ++i) cuts.push_back(12.0 * i);
            return;
        case EventKind::kVarga: {
            const int n = chart::kVargaDivisor[varga];
            for (int s = 0; s < 12; ++s) {
                if (n == 30) {
                    // The trimsamsa's unequal parts: odd signs (Aries, Gemini, ...) 5, 5, 8, 7, 5 degrees,
                    // even signs the reverse.
                    static constexpr double kOdd[5] = {0, 5, 10, 18, 25};
                    static constexpr double kEven[5] = {0, 5, 12, 20, 25};
                    for (double b : (s % 2 == 0 ? kOdd : kEven)) cuts.push_back(30.0 * s + b);
                } else {
                    for (int j = 0; j < n; ++j) cuts.push_back(30.0 * s + 30.0 * j / n);
                }
            }
            return;
        }
        case EventKind::kStation:
        case EventKind::kDasa:
            return;
    }
}

struct Cell {
    int index;     // the cell
    double below;  // how far the track must fall to leave it (infinite: it cannot)
    double above;  // how far it must rise
};

// ---- Tracks.

// One kind a track serves, and the query that asked for it.
struct Served {
    int query;
    EventKind kind;
    int varga;
    int target;
};

struct Track {
    enum class Value { kLongitude, kSpeed, kElongation } value = Value::kLongitude;
    int body = 0;
    double rate = 0.0;  // the bound of |d value / dt|, per day
    int direction = 0;  // +1 only rises, -1 only falls, 0 either
    std::vector<double> cuts;
    // For each cut, the served kinds (bit j: served[j]) whose boundary it is.
    std::vector<std::uint64_t> kinds;
    std::vector<Served> served;

    // Serves a kind: its boundaries join the cuts (tracks of speed have the one cut at zero).
    void Serve(const Served& s) {
        const std::uint64_t bit = served.size() < 64 ? std::uint64_t{1} << served.size() : ~std::uint64_t{0};
        served.push_back(s);
        std::vector<double> more;
        AddCuts(s.kind, s.varga, more);
        for (double c : more) {
            cuts.push_back(c);
            kinds.push_back(bit);
        }
    }

    // Sorts the cuts; a boundary that several kinds share (a sign's start is a nakshatra's and a part's)
    // becomes one cut of all of them.
    void MergeCuts() {
        std::vector<std::pair<double, std::uint64_t>> all;
        for (std::size_t i = 0; i < cuts.size(); ++i) all.emplace_back(cuts[i], kinds[i]);
        std::sort(all.begin(), all.end());
        cuts.clear();
        kinds.clear();
        for (const auto& [c, k] : all) {
            if (!cuts.empty() && c - cuts.back() < 1e-9) {
                kinds.back() |= k;
            } else {
                cuts.push_back(c);
                kinds.push_back(k);
            }
        }
    }

    Cell CellOf(double x) const {
        if (value == Value::kSpeed) {
            return x < 0.0 ? Cell{0, kInfinity, -x} : Cell{1, x, kInfinity};
        }
        const std::size_t n = cuts.size();
        const auto it = std::upper_bound(cuts.begin(), cuts.end(), x);
        const std::size_t i = it == cuts.begin() ? n - 1 : static_cast<std::size_t>(it - cuts.begin()) - 1;
        const double lower = cuts[i], upper = cuts[(i + 1) % n];
        return Cell{static_cast<int>(i), astro::NormalizeDegrees(x - lower),
                    n == 1 ? astro::NormalizeDegrees(upper - x + 360.0)
                           : astro::NormalizeDegrees(upper - x + (upper <= x ? 360.0 : 0.0))};
    }
    // How far the value moved from x0 to x1.
    double Moved(double x0, double x1) const { return value == Value::kSpeed ? x1 - x0 : Wrap180(x1 - x0); }
};

struct Found {
    Event event;
    int query;
    int served;  // the kind of the track that found it
};

// ---- The sky the search evaluates.

struct SearchSky {
    astro::EngineKind engine;
    astro::NodeKind node;
    int ayanamsa;
    double eastLon, lat;

    const astro::Engine& EngineAt(double t) const { return astro::EngineAt(engine, node, t); }

    double Longitude(int body, Instant at) const {
        const double t = CenturiesOf(at);
        const astro::Engine& e = EngineAt(t);
        astro::BodyPosition rec;
        if (body == kBodyLagna) {
            e.Ascendant(rec, e.FrameAt(t, ayanamsa), eastLon, lat);
        } else {
            e.CalcAt(kCalcOf[body], rec, t, ayanamsa);
        }
        return rec.dLon;
    }

    double Elongation(Instant at) const {
        const double t = CenturiesOf(at);
        const astro::Engine& e = EngineAt(t);
        const astro::Moment m = e.MomentAt(t, ayanamsa);
        astro::BodyPosition sun, moon;
        e.Calc(astro::Body::kSun, sun, m);
        e.Calc(astro::Body::kMoon, moon, m);
        return astro::NormalizeDegrees(moon.dLon - sun.dLon);
    }

    double Speed(int body, Instant at) const {
        const double before = Longitude(body, at - kSpeedHalfWindow);
        const double after = Longitude(body, at + kSpeedHalfWindow);
        return Wrap180(after - before) * (86400.0 / (2.0 * kSpeedHalfWindow));
    }

    double Value(const Track& track, Instant at) const {
        switch (track.value) {
            case Track::Value::kLongitude:
                return Longitude(track.body, at);
            case Track::Value::kSpeed:
                return Speed(track.body, at);
            case Track::Value::kElongation:
                return Elongation(at);
        }
        return 0.0;
    }
};

// Follows one track over the seconds (from, to], reporting every change of a served kind's index at the
// first second it holds. Returns false when the track broke its bounds (rate or direction) somewhere:
// the caller widens them and runs again.
class TrackScan {
  public:
    TrackScan(const SearchSky& sky, const Track& track, std::vector<Found>& out)
        : sky_(sky), track_(track), out_(out) {}

    bool Run(Instant from, Instant to) {
        // Pieces short enough that a one-way track cannot go half round, and a two-way one is not
        // halved more than it needs.
        const double days = std::clamp(90.0 / track_.rate, 60.0 / 86400.0, 30.0);
        const Instant piece = std::max<Instant>(60, static_cast<Instant>(days * kSecondsPerDay));
        Instant a = from;
        double xa = sky_.Value(track_, a);
        while (a < to && ok_) {
            const Instant b = std::min(to, a + piece);
            const double xb = sky_.Value(track_, b);
            Process(a, xa, b, xb);
            a = b;
            xa = xb;
        }
        return ok_;
    }

    // Which bound failed.
    bool RateBroken() const { return rateBroken_; }
    bool DirectionBroken() const { return directionBroken_; }
    double ObservedRate() const { return observed_; }

  private:
    void Check(Instant a, double xa, Instant b, double xb) {
        const double moved = track_.Moved(xa, xb);
        const double days = static_cast<double>(b - a) / kSecondsPerDay;
        if (std::fabs(moved) > track_.rate * days * (1.0 + 1e-9) + 1e-12) {
            ok_ = false;
            rateBroken_ = true;
            observed_ = std::max(observed_, std::fabs(moved) / days);
        }
        if (track_.direction != 0 && track_.direction * moved < -1e-9) {
            ok_ = false;
            directionBroken_ = true;
        }
    }

    void Process(Instant a, double xa, Instant b, double xb) {
        Check(a, xa, b, xb);
        if (!ok_) return;
        const Cell ca = track_.CellOf(xa);
        const Cell cb = track_.CellOf(xb);
        if (track_.direction != 0) {
            if (ca.index != cb.index) Cross(a, xa, b, xb, ca.index, cb.index);
            return;
        }
        const double reach = track_.rate * static_cast<double>(b - a) / kSecondsPerDay;
        if (ca.index == cb.index &&
            std::min(ca.below + cb.below, ca.above + cb.above) > reach * (1.0 + 1e-9)) {
            return;
        }
        if (b - a <= 1) {
            if (ca.index != cb.index) Emit(xa, b, xb, ~std::uint64_t{0});
            return;
        }
        const Instant m = a + (b - a) / 2;
        const double xm = sky_.Value(track_, m);
        Process(a, xa, m, xm);
        if (ok_) Process(m, xm, b, xb);
    }

    // A one-way track from cell ca at a to cell cb at b: each boundary between them, in order.
    void Cross(Instant a, double xa, Instant b, double xb, int ca, int cb) {
        const int n = static_cast<int>(track_.cuts.size());
        Instant lo = a;
        double xlo = xa;
        for (int c = ca; c != cb;) {
            const int next = track_.direction > 0 ? (c + 1) % n : c;
            Locate(lo, xlo, b, xb, static_cast<std::size_t>(next));
            c = track_.direction > 0 ? next : (c + n - 1) % n;
        }
    }

    // Past the cut: where the cells after it begin (rising: at or above it; falling: below it).
    bool Past(double x, double cut) const {
        const double d = Wrap180(x - cut);
        return track_.direction > 0 ? d >= 0.0 : d < 0.0;
    }

    // The first second in (lo, hi] past the cut; lo is before it, hi past it. The first guess carries on
    // the rates at the last two crossings (the next cut is often seconds away, at most a few hours);
    // each guess is evaluated with its neighbour towards the cut, which usually closes the bracket, and
    // otherwise gives the local slope for the next guess (the bracket's secant when that misses). Moves
    // lo to the first second past the cut.
    void Locate(Instant& lo, double& xlo, Instant hi, double xhi, std::size_t cutIndex) {
        const double cut = track_.cuts[cutIndex];
        const std::uint64_t kinds = track_.kinds[cutIndex];
        if (Past(xlo, cut)) {
            // Crossed in the second already reported (two cuts closer than the track moves in a second):
            // the kinds of this cut that second too.
            if (lo == lastEmitted_) Emit(lastBefore_, lo, xlo, kinds & ~lastKinds_);
            return;
        }
        const double dir = track_.direction;
        auto f = [&](double x) { return dir * Wrap180(x - cut); };  // negative before the cut
        Instant l = lo, h = hi;
        double xl = xlo, xh = xhi;
        double fl = f(xl), fh = f(xh);
        double estimate = kInfinity;
        if (lastRate_ > 0.0) {
            const double accel = prevRate_ > 0.0 && lastAt_ != prevAt_
                                     ? (lastRate_ - prevRate_) / static_cast<double>(lastAt_ - prevAt_)
                                     : 0.0;
            const double r0 = lastRate_ + accel * static_cast<double>(lo - lastAt_);
            if (r0 > 0.0) {
                double dt = -fl / r0;
                const double r = r0 + 0.5 * accel * dt;
                if (r > 0.0) dt = -fl / r;
                estimate = static_cast<double>(lo) + dt;
            }
        }
        while (h - l > 1) {
            if (!(estimate > static_cast<double>(l) && estimate < static_cast<double>(h))) {
                estimate = static_cast<double>(l) + static_cast<double>(h - l) * (-fl) / (fh - fl);
                if (!std::isfinite(estimate)) estimate = static_cast<double>(l + (h - l) / 2);
            }
            // The second whose end the crossing is guessed in.
            const Instant s = std::clamp(static_cast<Instant>(std::ceil(estimate)), l + 1, h - 1);
            const double xs = sky_.Value(track_, s);
            const double fs = f(xs);
            const bool past = Past(xs, cut);
            if (past) {
                h = s, xh = xs, fh = fs;
            } else {
                l = s, xl = xs, fl = fs;
            }
            estimate = kInfinity;
            if (h - l <= 1) break;
            const Instant t = past ? s - 1 : s + 1;
            const double xt = sky_.Value(track_, t);
            const double ft = f(xt);
            if (Past(xt, cut)) {
                h = t, xh = xt, fh = ft;
            } else {
                l = t, xl = xt, fl = ft;
            }
            const double slope = (ft - fs) / static_cast<double>(t - s);
            if (slope > 0.0) estimate = static_cast<double>(t) - ft / slope;
        }
        // Degrees per second over the last second: the next guess.
        const double moved = dir * Wrap180(xh - xl);
        if (moved > 0.0 && std::isfinite(moved)) {
            prevRate_ = lastRate_;
            prevAt_ = lastAt_;
            lastRate_ = moved;
            lastAt_ = h;
        }
        Emit(xl, h, xh, kinds);
        lo = h;
        xlo = xh;
    }

    // The kinds (of those in the mask) whose index differs between the second before b (value xa) and
    // b (value xb).
    void Emit(double xa, Instant b, double xb, std::uint64_t kinds) {
        if (b != lastEmitted_) lastKinds_ = 0;
        lastEmitted_ = b;
        lastBefore_ = xa;
        lastKinds_ |= kinds;
        for (std::size_t j = 0; j < track_.served.size(); ++j) {
            if (j < 64 && !(kinds >> j & 1)) continue;
            const Served& s = track_.served[j];
            const int before = EventSearch::IndexOf(s.kind, s.varga, xa);
            const int after = EventSearch::IndexOf(s.kind, s.varga, xb);
            if (before == after) continue;
            Found f;
            f.query = s.query;
            f.served = static_cast<int>(j);
            f.event.kind = s.kind;
            f.event.body = track_.value == Track::Value::kElongation ? kBodyMoon : track_.body;
            f.event.varga = s.kind == EventKind::kVarga ? s.varga : 0;
            f.event.index = after;
            f.event.at = b;
            out_.push_back(f);
        }
    }

    const SearchSky& sky_;
    const Track& track_;
    std::vector<Found>& out_;
    bool ok_ = true;
    bool rateBroken_ = false;
    bool directionBroken_ = false;
    double observed_ = 0.0;
    Instant lastEmitted_ = std::numeric_limits<Instant>::min();
    double lastBefore_ = 0.0;
    // A one-way track's rates at its last two crossings (degrees per second) and their seconds.
    double lastRate_ = -1.0, prevRate_ = -1.0;
    Instant lastAt_ = 0, prevAt_ = 0;
    std::uint64_t lastKinds_ = 0;
};

// A speed passes zero once at a station, but an engine's longitudes carry noise of their own (the
// precise engine's some 1e-7 degrees), which can flip the sign of a speed near zero back and forth
// within seconds: flips of one body that undo each other within this time are no station.
constexpr Instant kStationSettle = 600;

// Drops the pairs of station events of one query that undo each other within kStationSettle.
void SettleStations(std::vector<Found>& found) {
    std::vector<Found> kept;
    for (const Found& f : found) {
        auto last =
            std::find_if(kept.rbegin(), kept.rend(), [&](const Found& k) { return k.query == f.query; });
        if (last != kept.rend() && f.event.at - last->event.at < kStationSettle &&
            f.event.index != last->event.index) {
            kept.erase(std::next(last).base());
        } else {
            kept.push_back(f);
        }
    }
    found = std::move(kept);
}

void ScanTrack(const SearchSky& sky, Track track, Instant from, Instant to, std::vector<Found>& out) {
    track.MergeCuts();
    for (int attempt = 0; attempt < 40; ++attempt) {
        std::vector<Found> found;
        TrackScan scan(sky, track, found);
        if (scan.Run(from, to)) {
            if (track.value == Track::Value::kSpeed) SettleStations(found);
            // The targets last, so that settling sees every flip.
            for (const Found& f : found) {
                const int target = track.served[static_cast<std::size_t>(f.served)].target;
                if (target < 0 || f.event.index == target) out.push_back(f);
            }
            return;
        }
        if (scan.DirectionBroken()) track.direction = 0;
        if (scan.RateBroken()) track.rate = std::max(2.0 * track.rate, 1.5 * scan.ObservedRate());
    }
}

}  // namespace

// ---- EventSearch.

namespace {

SearchSky SkyOf(const chart::CQZDoc& doc, double eastLon, double lat) {
    return SearchSky{doc.m_extension.engine == 1 ? astro::EngineKind::kPrecise : astro::EngineKind::kClassic,
                     doc.m_extension.node == 1 ? astro::NodeKind::kTrue : astro::NodeKind::kMean,
                     doc.m_nAyanamsaType, eastLon, lat};
}

}  // namespace

bool KindAppliesTo(const chart::CQZDoc& doc, EventKind kind, int body) {
    switch (kind) {
        case EventKind::kSign:
        case EventKind::kNakshatra:
        case EventKind::kPada:
        case EventKind::kVarga:
            return body >= 0 && body < kEventBodyCount;
        case EventKind::kStation:
            if (body == kBodyRahu || body == kBodyKetu) {
                return doc.m_extension.engine == 1 && doc.m_extension.node == 1;
            }
            return body > kBodyMoon && body < kEventBodyCount;
        case EventKind::kTithi:
            return body == kBodyMoon;
        case EventKind::kDasa:
            return true;
    }
    return false;
}

EventSearch::EventSearch(const chart::CQZDoc& doc)
    : EventSearch(doc, chart::PlaceLongitude(doc.m_transitPlace), chart::PlaceLatitude(doc.m_transitPlace)) {}

EventSearch::EventSearch(const chart::CQZDoc& doc, double eastLon, double lat)
    : doc_(doc), eastLon_(eastLon), lat_(lat) {}

double EventSearch::Longitude(int body, Instant t) const {
    return SkyOf(doc_, eastLon_, lat_).Longitude(body, t);
}

double EventSearch::Speed(int body, Instant t) const {
    return SkyOf(doc_, eastLon_, lat_).Speed(body, t);
}

double EventSearch::Elongation(Instant t) const {
    return SkyOf(doc_, eastLon_, lat_).Elongation(t);
}

int EventSearch::IndexOf(EventKind kind, int varga, double value) {
    switch (kind) {
        case EventKind::kSign:
            return chart::SignOf(value);
        case EventKind::kNakshatra:
            return chart::NakshatraOf(value);
        case EventKind::kPada:
            return chart::NakshatraOf(value) * 4 + chart::PadaOf(value);
        case EventKind::kVarga:
            return chart::DivisionalSign(varga, value);
        case EventKind::kStation:
            return value < 0.0 ? 0 : 1;
        case EventKind::kTithi:
            return std::min(29, static_cast<int>(value / 12.0));
        case EventKind::kDasa:
            return 0;
    }
    return 0;
}

namespace {

// The Vimsottari periods of the natal chart repeat every 120 years of its year length; each period's
// start as an instant.
struct DasaTable {
    bool valid = false;
    chart::DasaPeriods dasas{};
    double cycleDays = 0.0;
    double zoneDays = 0.0;  // the birth clock's offset: the periods are counted in its readings

    explicit DasaTable(const chart::CQZDoc& doc) {
        if (!(doc.m_dYearLength > 0.0) || !std::isfinite(doc.m_natal.dMjd)) return;
        dasas = chart::Dasas(doc);
        cycleDays = 120.0 * doc.m_dYearLength;
        zoneDays = OffsetSeconds(doc, Which::kBirth) / 86400.0;
        valid = true;
    }

    Instant Start(double mjdClock, long cycle) const {
        return InstantAtOrAfter(mjdClock + cycleDays * static_cast<double>(cycle) - zoneDays);
    }

    // The cycles whose periods may begin in [from, to).
    std::pair<long, long> Cycles(Instant from, Instant to) const {
        const double start = dasas[0].start - zoneDays;
        const double f = (static_cast<double>(from) / kSecondsPerDay - start) / cycleDays;
        const double t = (static_cast<double>(to) / kSecondsPerDay - start) / cycleDays;
        return {static_cast<long>(std::floor(f)) - 1, static_cast<long>(std::floor(t)) + 1};
    }

    // Every period start in [from, to), one event per instant: the largest level that begins then.
    void Events(int target, Instant from, Instant to, int query, std::vector<Found>& out) const {
        if (!valid) return;
        const auto [first, last] = Cycles(from, to);
        for (long c = first; c <= last; ++c) {
            for (const chart::DasaPeriod& dasa : dasas) {
                const Instant dasaStart = Start(dasa.start, c);
                if (dasaStart >= to) return;
                if (Start(dasa.end, c) <= from) continue;
                const chart::DasaPeriods bhuktis = chart::SubPeriods(dasa);
                for (int j = 0; j < 9; ++j) {
                    const chart::DasaPeriod& bhukti = bhuktis[static_cast<std::size_t>(j)];
                    if (Start(bhukti.end, c) <= from) continue;
                    if (Start(bhukti.start, c) >= to) break;
                    const chart::DasaPeriods antars = chart::SubPeriods(bhukti);
                    for (int l = 0; l < 9; ++l) {
                        const Instant at = Start(antars[static_cast<std::size_t>(l)].start, c);
                        if (at < from) continue;
                        if (at >= to) break;
                        const int level = j == 0 && l == 0 ? 0 : l == 0 ? 1 : 2;
                        if (target >= 0 && level > target) continue;
                        Found f;
                        f.query = query;
                        f.served = 0;
                        f.event.kind = EventKind::kDasa;
                        f.event.index = level;
                        f.event.lords[0] = dasa.lord;
                        f.event.lords[1] = bhukti.lord;
                        f.event.lords[2] = antars[static_cast<std::size_t>(l)].lord;
                        f.event.body = chart::kVimsottariLord[f.event.lords[level]];
                        f.event.at = at;
                        out.push_back(f);
                    }
                }
            }
        }
    }
};

}  // namespace

EventSearch::Period EventSearch::PeriodAt(Instant t) const {
    const DasaTable table(doc_);
    Period p{};
    if (!table.valid) return p;
    const auto [first, last] = table.Cycles(t, t + 1);
    // The latest start at or before t at each level.
    for (long c = first; c <= last; ++c) {
        for (const chart::DasaPeriod& dasa : table.dasas) {
            if (table.Start(dasa.start, c) > t) continue;
            p.lords[0] = dasa.lord;
            p.begins[0] = table.Start(dasa.start, c);
            for (const chart::DasaPeriod& bhukti : chart::SubPeriods(dasa)) {
                if (table.Start(bhukti.start, c) > t) break;
                p.lords[1] = bhukti.lord;
                p.begins[1] = table.Start(bhukti.start, c);
                for (const chart::DasaPeriod& antar : chart::SubPeriods(bhukti)) {
                    if (table.Start(antar.start, c) > t) break;
                    p.lords[2] = antar.lord;
                    p.begins[2] = table.Start(antar.start, c);
                }
            }
        }
    }
    return p;
}

std::vector<Event> EventSearch::Scan(std::span<const EventQuery> queries, Instant from, Instant to) const {
    std::vector<Found> found;
    if (to <= from) return {};
    const SearchSky sky = SkyOf(doc_, eastLon_, lat_);
    Track longitude[kEventBodyCount], speed[kEventBodyCount], elongation;
    const bool trueNode = doc_.m_extension.node == 1;
    for (int b = 0; b < kEventBodyCount; ++b) {
        Track& l = longitude[b];
        l.body = b;
        l.rate = kBodyBounds[b].speed;  // the Lagna's below, when it is asked for
        l.direction = b == kBodySun || b == kBodyMoon                   ? 1
                      : b == kBodyLagna                                 ? (LagnaMonotonic(lat_) ? 1 : 0)
                      : (b == kBodyRahu || b == kBodyKetu) && !trueNode ? -1
                                                                        : 0;
        Track& s = speed[b];
        s.value = Track::Value::kSpeed;
        s.body = b;
        s.rate = kBodyBounds[b].acceleration;
    }
    elongation.value = Track::Value::kElongation;
    elongation.body = kBodyMoon;
    elongation.rate = kElongationRate;
    elongation.direction = 1;

    const DasaTable dasas(doc_);
    for (std::size_t q = 0; q < queries.size(); ++q) {
        const EventQuery& query = queries[q];
        const int qi = static_cast<int>(q);
        if (query.kind == EventKind::kDasa) {
            dasas.Events(query.target, from, to, qi, found);
            continue;
        }
        if (query.kind == EventKind::kTithi) {
            elongation.Serve({qi, EventKind::kTithi, 0, query.target});
            continue;
        }
        if (query.kind == EventKind::kVarga &&
            (query.varga < chart::kFirstVargaEntry || query.varga > chart::kLastVargaEntry)) {
            continue;
        }
        for (int b = 0; b < kEventBodyCount; ++b) {
            if ((query.body >= 0 && b != query.body) || !KindAppliesTo(doc_, query.kind, b)) continue;
            if (query.kind == EventKind::kStation) {
                speed[b].Serve({qi, EventKind::kStation, 0, query.target});
            } else {
                longitude[b].Serve({qi, query.kind, query.varga, query.target});
            }
        }
    }
    if (!longitude[kBodyLagna].served.empty()) longitude[kBodyLagna].rate = LagnaRate(lat_);
    // The seconds (from - 1, to - 1]: an event at `from` is a change between from - 1 and from.
    for (int b = 0; b < kEventBodyCount; ++b) {
        if (!longitude[b].served.empty()) ScanTrack(sky, longitude[b], from - 1, to - 1, found);
        if (!speed[b].served.empty()) ScanTrack(sky, speed[b], from - 1, to - 1, found);
    }
    if (!elongation.served.empty()) ScanTrack(sky, elongation, from - 1, to - 1, found);

    // No two events share the second, the query and the body.
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        if (x.event.at != y.event.at) return x.event.at < y.event.at;
        if (x.query != y.query) return x.query < y.query;
        return x.event.body < y.event.body;
    });
    std::vector<Event> events;
    events.reserve(found.size());
    for (const Found& f : found) events.push_back(f.event);
    return events;
}

std::optional<Event> EventSearch::Next(const EventQuery& query, Instant after, Instant span) const {
    const EventQuery queries[] = {query};
    Instant window = kSecondsPerDay;
    for (Instant from = after + 1; from <= after + span;) {
        const Instant to = std::min(after + span + 1, from + window);
        const std::vector<Event> events = Scan(queries, from, to);
        if (!events.empty()) return events.front();
        from = to;
        window = std::min<Instant>(window * 2, 4096 * kSecondsPerDay);
    }
    return std::nullopt;
}

std::optional<Event> EventSearch::Previous(const EventQuery& query, Instant before, Instant span) const {
    const EventQuery queries[] = {query};
    Instant window = kSecondsPerDay;
    for (Instant to = before; to >= before - span;) {
        const Instant from = std::max(before - span, to - window);
        const std::vector<Event> events = Scan(queries, from, to);
        if (!events.empty()) return events.back();
        if (from == before - span) break;
        to = from;
        window = std::min<Instant>(window * 2, 4096 * kSecondsPerDay);
    }
    return std::nullopt;
}

// ---- Names.

int VargaDivisor(int varga) {
    return varga >= 1 && varga < chart::kChartCount ? chart::kVargaDivisor[varga] : 0;
}

int VargaOfDivisor(int divisor) {
    for (int k = chart::kFirstVargaEntry; k <= chart::kLastVargaEntry; ++k) {
        if (chart::kVargaDivisor[k] == divisor) return k;
    }
    return 0;
}

std::string KindWord(EventKind kind, int varga) {
    switch (kind) {
        case EventKind::kSign:
            return "sign";
        case EventKind::kNakshatra:
            return "nakshatra";
        case EventKind::kPada:
            return "pada";
        case EventKind::kVarga:
            return "varga:" + std::to_string(VargaDivisor(varga));
        case EventKind::kStation:
            return "station";
        case EventKind::kDasa:
            return "dasa";
        case EventKind::kTithi:
            return "tithi";
    }
    return "";
}

namespace {

std::string TithiName(int d) {
    const int t = d % 15;
    if (t == 14) return d == 14 ? "Poornima" : "Amavasya";
    return std::string(d < 15 ? "Shukla " : "Krishna ") + chart::kTithis[static_cast<std::size_t>(t)];
}

}  // namespace

std::string DescribeEvent(const Event& e) {
    const std::string body = chart::BodyName(e.body);
    switch (e.kind) {
        case EventKind::kSign:
            return body + " enters " + chart::SignName(e.index);
        case EventKind::kNakshatra:
            return body + " enters " + chart::NakshatraName(e.index);
        case EventKind::kPada:
            return body + " enters " + chart::NakshatraName(e.index / 4) + " pada " +
                   std::to_string(e.index % 4 + 1);
        case EventKind::kVarga:
            return body + " enters " + chart::SignName(e.index) + " in D-" +
                   std::to_string(VargaDivisor(e.varga));
        case EventKind::kStation:
            return body + (e.index == 0 ? " turns retrograde" : " turns direct");
        case EventKind::kDasa: {
            static constexpr const char* kLevel[3] = {" dasa begins", " bhukti begins", " antardasa begins"};
            std::string lords;
            for (int i = 0; i <= e.index; ++i) {
                if (i > 0) lords += '-';
                lords += chart::BodyName(chart::kVimsottariLord[e.lords[i]]);
            }
            return lords + kLevel[e.index];
        }
        case EventKind::kTithi:
            return "Moon reaches tithi " + std::to_string(e.index % 15 + 1) + " (" + TithiName(e.index) + ")";
    }
    return "";
}

}  // namespace qz::events
