// The engines behind one interface: the classic analytical series and the precise engine on Swiss
// Ephemeris. The chart computation asks an Engine for the moments it needs and for each body of them.
#pragma once

#include <string>

#include "astro/ephemeris.h"

namespace qz::astro {

enum class EngineKind : int { kClassic = 0, kPrecise = 1 };
// Rahu and Ketu: the mean node (the classic engine's only one) or the true node (the precise engine).
enum class NodeKind : int { kMean = 0, kTrue = 1 };

// The bodies after the ascendant, named as their routines are.
enum class Body : int {
    kSun,
    kMoon,
    kMercury,
    kVenus,
    kMars,
    kJupiter,
    kSaturn,
    kRahu,
    kKetu,
    kUranus,
    kNeptune,
    kPluto,
};

// An engine computes from a moment value into a body record and keeps nothing between calls, so one
// engine serves every thread.
class Engine {
  public:
    virtual ~Engine() = default;

    virtual EngineKind Kind() const = 0;
    virtual NodeKind Node() const = 0;

    // The ayanamsa (degrees) of a type 0..10 at T, Julian centuries of universal time from J2000.0.
    virtual double Ayanamsa(int type, double t) const = 0;
    // The frame of T with the ayanamsa of a type: enough for the ascendant.
    virtual Frame FrameAt(double t, int ayanamsaType) const = 0;
    // The full moment of T: every body of it.
    virtual Moment MomentAt(double t, int ayanamsaType) const = 0;

    // Ascendant at an east longitude and north latitude (degrees).
    virtual void Ascendant(BodyPosition& rec, const Frame& f, double eastLon, double lat) const = 0;
    virtual void Calc(Body body, BodyPosition& rec, const Moment& m) const = 0;
    // One body at T with the ayanamsa of a type: the record of Calc(body, rec, MomentAt(t, type)), for
    // the callers that need no more of the moment (an engine may leave out what only the ascendant
    // reads).
    virtual void CalcAt(Body body, BodyPosition& rec, double t, int ayanamsaType) const {
        Calc(body, rec, MomentAt(t, ayanamsaType));
    }
    // Every body of a moment into rec[0..11] (in the order of Body); longitudeOnly: only dLon is asked
    // for (the other fields may be left as they were). The same values as Calc body by body; an engine
    // may share work between the bodies.
    virtual void CalcBodies(BodyPosition rec[12], const Moment& m, bool longitudeOnly) const {
        (void)longitudeOnly;
        for (int b = 0; b < 12; ++b) Calc(static_cast<Body>(b), rec[b], m);
    }

    // Whether the engine computes the moment T (the classic series: any moment).
    virtual bool Covers(double t) const = 0;
};

// The classic series (the default for every chart).
const Engine& ClassicEngine();
// The precise engine with the mean or the true node.
const Engine& PreciseEngine(NodeKind node);
// The engine of a chart's choice; the classic engine knows only the mean node.
const Engine& EngineOf(EngineKind kind, NodeKind node);
// The engine that computes moment T for that choice: the chosen one, or the classic series where the
// precise engine does not reach (about 3000 BC to AD 3000 without data files).
const Engine& EngineAt(EngineKind kind, NodeKind node, double t);

// Where the precise engine looks for Swiss Ephemeris data files: the library's own SE_EPHE_PATH
// environment variable when it is set (the library lets it win), else the folder the program sets here
// (the desktop program's Options), else none: the library's built-in analytical ephemeris (Moshier's),
// which needs no files. Takes effect for every later computation.
void SetEphemerisFolder(const std::string& folder);
// The folder the precise engine reads, empty when it uses the built-in ephemeris only.
std::string EphemerisFolder();

// The Swiss Ephemeris version the precise engine runs on ("2.10.03").
std::string LibraryVersion();

// Whether a type 0..10 takes the library's definition of its ayanamsa in the precise engine (and its
// Swiss Ephemeris mode number in mode), rather than the classic formula.
bool LibraryAyanamsa(int type, int* mode = nullptr);

}  // namespace qz::astro
