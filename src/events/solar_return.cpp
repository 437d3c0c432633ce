// The solar return: Newton's method on the Sun's sidereal longitude from the birthday of the year.
#include "events/solar_return.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "chart/compute.h"

namespace qz::events {

namespace {

double Wrap180(double d) {
    d = astro::NormalizeDegrees(d);
    return d >= 180.0 ? d - 360.0 : d;
}

// The Sun's sidereal longitude at a (fractional) second from MJD 0, with the chart's engine and ayanamsa.
double SunAt(const chart::CQZDoc& doc, double seconds) {
    const double t = (seconds / 86400.0 - 51544.5) / 36525.0;
    const astro::Engine& engine = chart::EngineFor(doc, t);
    astro::BodyPosition sun;
    engine.CalcAt(astro::Body::kSun, sun, t, doc.m_nAyanamsaType);
    return sun.dLon;
}

}  // namespace

std::optional<Instant> SolarReturn(const chart::CQZDoc& doc, int year, const ZoneHistory& history) {
    if (year < kFirstYear || year > kLastYear) return std::nullopt;
    const double natal = doc.m_bodies[chart::kBodySun].dLon;
    ClockReading birthday = ReadingOf(doc.m_natal);
    birthday.year = year;
    birthday.day = std::min(birthday.day, DaysInMonth(year, birthday.month));
    if (!DateExists(birthday.year, birthday.month, birthday.day)) birthday.day = 15;
    double t = static_cast<double>(InstantOfReading(doc, Which::kTransit, birthday, history));
    // The Sun moves about a degree a day, never backwards: each step lands far closer, and the nearest
    // return (within half a year) is the one reached.
    constexpr double kProbe = 600.0;  // seconds either side for the speed
    for (int i = 0; i < 50; ++i) {
        const double d = Wrap180(SunAt(doc, t) - natal);
        const double speed = Wrap180(SunAt(doc, t + kProbe) - SunAt(doc, t - kProbe)) / (2.0 * kProbe);
        if (!(speed > 0.0)) return std::nullopt;
        const double step = d / speed;
        t -= step;
        if (std::fabs(step) < 1e-3) break;
    }
    const Instant found = static_cast<Instant>(std::llround(t));
    const ClockReading r = ReadingAt(doc, Which::kTransit, found, history);
    if (r.year < kFirstYear || r.year > kLastYear) return std::nullopt;
    return found;
}

bool ApplySolarReturn(chart::CQZDoc& doc, int year, const ZoneHistory& history) {
    const std::optional<Instant> at = SolarReturn(doc, year, history);
    if (!at || !SetMomentInstant(doc, Which::kTransit, *at, history)) return false;
    doc.m_strTransitName = kSolarReturnTitle;
    return true;
}

}  // namespace qz::events
