// The classic engine behind the engine interface: the analytical series routines as they are.
#include "astro/engine.h"

namespace qz::astro {

namespace {

// Adapts the free series routines to the Engine interface and chooses which engine serves a chart.
// FrameAt and MomentAt turn the ayanamsa type into degrees for the same T, and the value they
// return carries what Ascendant and Calc read, so the class holds no data. EngineOf maps a chart's
// choice to an engine, and EngineAt adds the fallback for a T which that engine does not cover.
class ClassicSeries final : public Engine {
  public:
    EngineKind Kind() const override { return EngineKind::kClassic; }
    NodeKind Node() const override { return NodeKind::kMean; }
    double Ayanamsa(int type, double t) const override { return CalcAyanamsa(type, t); }
    Frame FrameAt(double t, int ayanamsaType) const override {
        return MakeFrame(t, CalcAyanamsa(ayanamsaType, t));
    }
    Moment MomentAt(double t, int ayanamsaType) const override {
        return MakeMoment(t, CalcAyanamsa(ayanamsaType, t));
    }
    void Ascendant(BodyPosition& rec, const Frame& f, double eastLon, double lat) const override {
        CalcAscendant(rec, f, eastLon, lat);
    }
    bool Covers(double) const override { return true; }
    void Calc(Body body, BodyPosition& rec, const Moment& m) const override {
        // There is no default case, so a value outside Body leaves rec as it was. The Moon and the
        // nodes take a Frame, and the Moment passed here converts to that base.
        switch (body) {
            case Body::kSun:
                return CalcSun(rec, m);
            case Body::kMoon:
                return CalcMoon(rec, m);
            case Body::kMercury:
                return CalcMercury(rec, m);
            case Body::kVenus:
                return CalcVenus(rec, m);
            case Body::kMars:
                return CalcMars(rec, m);
            case Body::kJupiter:
                return CalcJupiter(rec, m);
            case Body::kSaturn:
                return CalcSaturn(rec, m);
            case Body::kRahu:
                return CalcRahu(rec, m);
            case Body::kKetu:
                return CalcKetu(rec, m);
            case Body::kUranus:
                return CalcUranus(rec, m);
            case Body::kNeptune:
                return CalcNeptune(rec, m);
            case Body::kPluto:
                return CalcPluto(rec, m);
        }
    }
};

}  // namespace

const Engine& ClassicEngine() {
    // Built on the first call, once even when threads race, and the returned reference can be kept
    // until the program ends.
    static const ClassicSeries engine;
    return engine;
}

const Engine& EngineOf(EngineKind kind, NodeKind node) {
    // The node choice is dropped for the classic engine: kClassic with kTrue gives an engine whose
    // Node() is kMean.
    return kind == EngineKind::kPrecise ? PreciseEngine(node) : ClassicEngine();
}

const Engine& EngineAt(EngineKind kind, NodeKind node, double t) {
    const Engine& chosen = EngineOf(kind, node);
    // The fallback can change the node as well: a precise chart with the true node gets the mean
    // node for such a T.
    return chosen.Covers(t) ? chosen : ClassicEngine();
}

}  // namespace qz::astro
