// The precise engine: apparent geocentric positions of date from Swiss Ephemeris (its public interface,
// swephexp.h), at terrestrial time from the library's delta T, with the true obliquity and nutation.
//
// Swiss Ephemeris keeps global state (its settings, open files and the last positions it computed), and
// whether that state is one per process or one per thread depends on how the library was built. Every
// call into it therefore happens under one mutex, and each thread makes the library's initial call
// for itself before its first use, so both builds are safe.
#include <swephexp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include "astro/angles.h"
#include "astro/engine.h"
#include "astro/internal.h"

namespace qz::astro {

namespace {

constexpr double kJdJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kEarthRadiiPerAu = 149597870.7 / 6378.137;

// The Moshier ephemeris, which needs no files, covers these Julian days (about 3000 BC to AD 3000);
// a day of margin keeps the hour before a birth and the sunrises around it inside.
constexpr double kFirstJd = 625000.5 + 2.0;
constexpr double kLastJd = 2818000.5 - 2.0;

// The ayanamsa types the library defines under the same name, with its mode numbers.
struct LibraryMode {
    int type;
    int mode;
};
// clang-format off
constexpr LibraryMode kLibraryModes[] = {
    {1, SE_SIDM_LAHIRI},
    {2, SE_SIDM_RAMAN},
    {3, SE_SIDM_KRISHNAMURTI},
    {4, SE_SIDM_USHASHASHI},
    {5, SE_SIDM_YUKTESHWAR},
    {6, SE_SIDM_FAGAN_BRADLEY},
};
// clang-format on

std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

// The folder set by the program, and a count of its changes that tells each thread to set up the
// library again.
std::string& FolderSetting() {
    static std::string folder;
    return folder;
}
std::atomic<unsigned> folderGeneration{1};

// The folder in effect: the library lets SE_EPHE_PATH win over the program's setting.
std::string FolderInEffect() {
    const char* env = std::getenv("SE_EPHE_PATH");
    if (env != nullptr && *env != '\0') return env;
    return FolderSetting();
}

// Under the lock: the library set up on this thread for the current folder; returns the ephemeris flag
// the calls use (the data files when a folder is configured; the library falls back to its analytical
// ephemeris by itself where the files do not reach).
int PrepareLibrary() {
    // The library's state may be per thread: so is the record of having set it up.
    thread_local unsigned preparedFor = 0;
    thread_local int flag = SEFLG_MOSEPH;
    const unsigned generation = folderGeneration.load();
    if (preparedFor != generation) {
        const std::string folder = FolderInEffect();
        swe_set_ephe_path(folder.empty() ? nullptr : folder.c_str());
        flag = folder.empty() ? SEFLG_MOSEPH : SEFLG_SWIEPH;
        preparedFor = generation;
    }
    return flag;
}

int PlanetNumber(Body body, NodeKind node) {
    switch (body) {
        case Body::kSun:
            return SE_SUN;
        case Body::kMoon:
            return SE_MOON;
        case Body::kMercury:
            return SE_MERCURY;
        case Body::kVenus:
            return SE_VENUS;
        case Body::kMars:
            return SE_MARS;
        case Body::kJupiter:
            return SE_JUPITER;
        case Body::kSaturn:
            return SE_SATURN;
        case Body::kRahu:
        case Body::kKetu:
            return node == NodeKind::kTrue ? SE_TRUE_NODE : SE_MEAN_NODE;
        case Body::kUranus:
            return SE_URANUS;
        case Body::kNeptune:
            return SE_NEPTUNE;
        case Body::kPluto:
            return SE_PLUTO;
    }
    return SE_SUN;
}

// Apparent right ascension and declination of an ecliptic point of date, with the frame's obliquity.
void StoreEquatorial(BodyPosition& rec, double lon, double lat, const Frame& f) {
    const double l = lon * kDegToRad, b = lat * kDegToRad;
    const double x = std::cos(b) * std::cos(l);
    const double y0 = std::cos(b) * std::sin(l);
    const double z0 = std::sin(b);
    const double y = f.cosEps * y0 - f.sinEps * z0;
    const double z = f.sinEps * y0 + f.cosEps * z0;
    rec.dRA = NormalizeDegrees(std::atan2(y, x) * kRadToDeg);
    rec.dDecl = std::atan2(z, std::hypot(x, y)) * kRadToDeg;
}

void StoreEcliptic(BodyPosition& rec, double lon, double lat, double dist, const Frame& f) {
    lon = NormalizeDegrees(lon);
    rec.dTropLon = rec.dEclLon = lon;
    rec.dEclLat = lat;
    rec.dDist = dist;
    rec.dGeoLon = lon;
    rec.dGeoLat = lat;
    rec.dGeoDist = dist;
    rec.dLon = NormalizeDegrees(lon - f.ayanamsa);
    StoreEquatorial(rec, lon, lat, f);
}

class SwissEphemeris final : public Engine {
  public:
    explicit SwissEphemeris(NodeKind node) : node_(node) {}

    EngineKind Kind() const override { return EngineKind::kPrecise; }
    NodeKind Node() const override { return node_; }

    double Ayanamsa(int type, double t) const override { return FrameAt(t, type).ayanamsa; }

    Frame FrameAt(double t, int ayanamsaType) const override {
        Frame f;
        double eps = 0.0;
        {
            const std::lock_guard<std::mutex> hold(LibraryLock());
            eps = FrameOfLibrary(f, t, ayanamsaType, true);
        }
        FinishFrame(f, t, ayanamsaType, eps);
        return f;
    }

    // The library computes the Sun itself: the moment is the frame.
    Moment MomentAt(double t, int ayanamsaType) const override {
        Moment m;
        static_cast<Frame&>(m) = FrameAt(t, ayanamsaType);
        return m;
    }

    // The ascendant from the apparent sidereal time and the true obliquity.
    void Ascendant(BodyPosition& rec, const Frame& f, double eastLon, double lat) const override {
        const double armc = NormalizeDegrees(f.gast * 15.0 + eastLon) * kDegToRad;
        const double phi = lat * kDegToRad;
        double asc =
            std::atan2(std::cos(armc), -(std::sin(armc) * f.cosEps + std::tan(phi) * f.sinEps)) * kRadToDeg;
        asc = NormalizeDegrees(asc);
        StoreEcliptic(rec, asc, 0.0, 1.0, f);
    }

    void Calc(Body body, BodyPosition& rec, const Moment& m) const override {
        double x[6] = {}, h[6] = {};
        {
            const std::lock_guard<std::mutex> hold(LibraryLock());
            BodyOfLibrary(body, m.jdTt, x, h);
        }
        Store(body, rec, x, h, m);
    }

    // The frame and the body in one hold of the library, without the sidereal time: a body's record
    // does not read it, and its series is a good part of a frame's cost.
    void CalcAt(Body body, BodyPosition& rec, double t, int ayanamsaType) const override {
        Frame f;
        double x[6] = {}, h[6] = {};
        double eps = 0.0;
        {
            const std::lock_guard<std::mutex> hold(LibraryLock());
            eps = FrameOfLibrary(f, t, ayanamsaType, false);
            BodyOfLibrary(body, f.jdTt, x, h);
        }
        FinishFrame(f, t, ayanamsaType, eps);
        Store(body, rec, x, h, f);
    }

    // One hold of the library for the moment; Ketu's node is Rahu's (the same call), and the
    // heliocentric positions only when more than the longitude is asked for.
    void CalcBodies(BodyPosition rec[12], const Moment& m, bool longitudeOnly) const override {
        double x[12][6] = {}, h[12][6] = {};
        char err[AS_MAXCH];
        {
            const std::lock_guard<std::mutex> hold(LibraryLock());
            const int flag = PrepareLibrary();
            for (int b = 0; b < 12; ++b) {
                const Body body = static_cast<Body>(b);
                if (body == Body::kKetu) {
                    std::copy(std::begin(x[static_cast<int>(Body::kRahu)]),
                              std::end(x[static_cast<int>(Body::kRahu)]), std::begin(x[b]));
                    continue;
                }
                swe_calc(m.jdTt, PlanetNumber(body, node_), flag, x[b], err);
                if (WithHelio(body) && !longitudeOnly)
                    swe_calc(m.jdTt, PlanetNumber(body, node_), flag | SEFLG_HELCTR, h[b], err);
            }
        }
        for (int b = 0; b < 12; ++b) {
            const Body body = static_cast<Body>(b);
            if (longitudeOnly) {
                StoreLongitude(body, rec[b], x[b], m);
            } else {
                Store(body, rec[b], x[b], h[b], m);
            }
        }
    }

    bool Covers(double t) const override {
        const double jd = kJdJ2000 + kDaysPerCentury * t;
        return jd >= kFirstJd && jd <= kLastJd;
    }

  private:
    // As in the classic engine, a type outside 0..10 counts as Lahiri's.
    static int AyanamsaType(int ayanamsaType) {
        return ayanamsaType < 0 || ayanamsaType > 10 ? 1 : ayanamsaType;
    }

    // Under the lock: what a frame takes from the library (terrestrial time, with the sidereal time
    // when asked for, and the library's ayanamsa where the type takes it); returns the true obliquity
    // (degrees).
    static double FrameOfLibrary(Frame& f, double t, int ayanamsaType, bool siderealTime) {
        f.t = t;
        const double jdUt = kJdJ2000 + kDaysPerCentury * t;
        char err[AS_MAXCH];
        double nut[6] = {};
        int mode = 0;
        const bool library = LibraryAyanamsa(AyanamsaType(ayanamsaType), &mode);
        const int flag = PrepareLibrary();
        f.jdTt = jdUt + swe_deltat_ex(jdUt, flag, err);
        swe_calc(f.jdTt, SE_ECL_NUT, flag, nut, err);
        if (siderealTime) f.gast = swe_sidtime0(jdUt, nut[0], nut[2]);
        if (library) {
            swe_set_sid_mode(mode, 0.0, 0.0);
            swe_get_ayanamsa_ex_ut(jdUt, flag, &f.ayanamsa, err);
        }
        return nut[0];
    }

    // Outside the lock: the classic ayanamsa where the library has none of the type, and the obliquity.
    static void FinishFrame(Frame& f, double t, int ayanamsaType, double eps) {
        const int type = AyanamsaType(ayanamsaType);
        if (!LibraryAyanamsa(type)) f.ayanamsa = CalcAyanamsa(type, t);
        f.cosEps = std::cos(eps * kDegToRad);
        f.sinEps = std::sin(eps * kDegToRad);
    }

    // Under the lock: the library's geocentric position of a body at a terrestrial time, and the
    // heliocentric one where the record has it. Inside Covers() the analytical ephemeris always
    // answers; a data file that does not reach a date makes the library fall back to it by itself.
    void BodyOfLibrary(Body body, double jdTt, double x[6], double h[6]) const {
        char err[AS_MAXCH];
        const int flag = PrepareLibrary();
        swe_calc(jdTt, PlanetNumber(body, node_), flag, x, err);
        if (WithHelio(body)) swe_calc(jdTt, PlanetNumber(body, node_), flag | SEFLG_HELCTR, h, err);
    }

    static bool IsNode(Body body) { return body == Body::kRahu || body == Body::kKetu; }
    static bool WithHelio(Body body) { return !IsNode(body) && body != Body::kMoon && body != Body::kSun; }

    // The ecliptic longitude the record takes from the library's position (Ketu opposite the node).
    static double Longitude(Body body, const double x[6]) {
        return body == Body::kKetu ? x[0] + 180.0 : x[0];
    }

    // dLon alone, as Store forms it.
    static void StoreLongitude(Body body, BodyPosition& rec, const double x[6], const Frame& f) {
        rec.dLon = NormalizeDegrees(NormalizeDegrees(Longitude(body, x)) - f.ayanamsa);
    }

    // The record from the library's geocentric position x and heliocentric h.
    static void Store(Body body, BodyPosition& rec, const double x[6], const double h[6], const Frame& m) {
        const bool node = IsNode(body);
        const bool withHelio = WithHelio(body);
        double lon = x[0], lat = x[1], dist = x[2];
        if (node) {
            dist = 1.0;
            if (body == Body::kKetu) {
                lon += 180.0;
                lat = -lat;
            }
        }
        if (body == Body::kMoon) dist *= kEarthRadiiPerAu;
        StoreEcliptic(rec, lon, lat, dist, m);
        if (body == Body::kSun) {
            rec.dGeoLon = rec.dGeoLat = rec.dGeoDist = 0.0;  // as the classic record: at the Sun's centre
            rec.dHelioLon = NormalizeDegrees(rec.dTropLon + 180.0);
            rec.dHelioLat = -lat;
            rec.dHelioDist = dist;
        } else if (withHelio) {
            rec.dHelioLon = NormalizeDegrees(h[0]);
            rec.dHelioLat = h[1];
            rec.dHelioDist = h[2];
        }
    }

    NodeKind node_;
};

}  // namespace

const Engine& PreciseEngine(NodeKind node) {
    static const SwissEphemeris mean(NodeKind::kMean);
    static const SwissEphemeris trueNode(NodeKind::kTrue);
    return node == NodeKind::kTrue ? trueNode : mean;
}

void SetEphemerisFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> hold(LibraryLock());
    if (FolderSetting() == folder) return;
    FolderSetting() = folder;
    ++folderGeneration;
}

std::string EphemerisFolder() {
    const std::lock_guard<std::mutex> hold(LibraryLock());
    return FolderInEffect();
}

std::string LibraryVersion() {
    char version[AS_MAXCH] = {};
    swe_version(version);
    return version;
}

bool LibraryAyanamsa(int type, int* mode) {
    for (const LibraryMode& m : kLibraryModes) {
        if (m.type == type) {
            if (mode != nullptr) *mode = m.mode;
            return true;
        }
    }
    return false;
}

}  // namespace qz::astro
