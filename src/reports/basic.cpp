// Basic chart information.
#include "reports/basic.h"

#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "chart/compute.h"
#include "chart/dasa.h"
#include "chart/names.h"
#include "reports/moment_header.h"

namespace qz::reports {

namespace {

// Builds one plain-text report by appending pieces to a string: name, ephemeris line when there is
// a label, moment header, a fixed-width table of bodies, then the lagnas. The table reads body
// records that must already be computed. The lagnas rest on the Sun's longitude at sunrise and the
// time elapsed since, so both must belong to the same day start.
constexpr const char* kRule = "--------------------------------------------------------------\r\n";

// A lagna moving k circles a day from the Sun's longitude at sunrise, after s days.
double RateLagna(double sunLon, double k, double s) {
    // Works in turns: with the Sun at 30 degrees, k = 2 and s = 0.1, this is 0.0833 + 0.2 turns,
    // or 102 degrees.
    return astro::TurnsToDegrees(sunLon / 360.0 + k * s);
}

}  // namespace

std::string BasicInfoReport(const chart::CQZDoc& doc) {
    using chart::CQZDoc;
    std::string out = "BASIC CHART INFO\r\n";
    char buf[512];
    std::snprintf(buf, sizeof buf, "\r\nName: %s %s", doc.m_strName.c_str(), doc.m_strSecondName.c_str());
    out += buf;
    if (const std::string engine = chart::EngineLabel(doc); !engine.empty())
        out += "\r\nEphemeris: " + engine;
    out += MomentHeader(doc.m_natal, doc.m_natalSun);
    const double zone = doc.m_natal.dZone / 24.0;
    out += "\r\n\r\n";
    out += kRule;
    out += "Planet   Pl  Longitude (Vedic)   Hm   Nav  Naksatra     Pada\r\n";
    out += kRule;
    for (int b = 0; b <= chart::kBodyPluto; ++b) {
        const chart::CBodyRecord& r = doc.m_bodies[b];
        // The nine lords repeat along the 27 nakshatras, so index 10 takes lord 1.
        const int lord = chart::kVimsottariLord[astro::Wrap(r.nNakshatra, 9)];
        const int navRuler = chart::kSigns[static_cast<size_t>(astro::Wrap(r.nNavSign, 12))].ruler;
        std::snprintf(buf, sizeof buf,
                      "%-8s %2s  %s %2d\xB0%02d'%05.2f\" %sH%02d  %3s  %3s Z%02d(%s)  P%d(%s)\r\n",
                      chart::BodyName(b), chart::BodyCode(b), chart::SignCode(r.nSign), r.nDeg, r.nMin,
                      r.dSec, r.bRetro ? "R  " : "   ", r.nHouse + 1, chart::SignCode(r.nNavSign),
                      chart::NakshatraCode(r.nNakshatra), r.nNakshatra + 1, chart::BodyCode(lord),
                      r.nPada + 1, chart::BodyCode(navRuler));
        out += buf;
    }
    out += kRule;
    out += "\r\nSunrise for Lagnas: " + CQZDoc::FormatMjd(zone + doc.m_natalSun.dDayStart);
    std::snprintf(buf, sizeof buf, "\r\nSun Longitude: %f", doc.m_natalSun.dSunLon);
    out += buf;
    // The birth moment is in local time and the day start is not, so the zone comes off too; the
    // result is in days, 0.25 being six hours after sunrise.
    const double s = doc.m_natal.dMjd - doc.m_natalSun.dDayStart - zone;
    std::snprintf(buf, sizeof buf, "\r\nShare of day: %f", s);
    out += buf;
    std::snprintf(buf, sizeof buf, "\r\nBhava Lagna (BL): %f\r\nHora Lagna (HL): %f\r\nGhati Lagna (GL): %f",
                  RateLagna(doc.m_natalSun.dSunLon, 1, s), RateLagna(doc.m_natalSun.dSunLon, 2, s),
                  RateLagna(doc.m_natalSun.dSunLon, 5, s));
    out += buf;
    return out;
}

}  // namespace qz::reports
