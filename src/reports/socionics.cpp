// The socionics reports.
#include "reports/socionics.h"

#include <cstdio>

#include "chart/names.h"
#include "reports/compatibility.h"
#include "reports/interpretation.h"

namespace qz::reports {

namespace {

// Timity and its colour by number; 0 (Centrotimity, Gray) is chosen by no rule.
constexpr const char* kTimity[3] = {"Centrotimity", "Extratimity", "Intratimity"};
constexpr const char* kTimityColour[3] = {"Gray", "Black", "White"};

int D1Sign(const chart::CQZDoc& doc, int body) {
    return doc.m_bodies[body].aCharts[1].nSign % 12;
}

}  // namespace

std::string SocionicsReport(const chart::CQZDoc& doc) {
    return ReadInterpretation("INT\\soctypes.txt", doc.m_nPersonType, Plain);
}

std::string AstroSocionicReport(const chart::CQZDoc& doc) {
    const int lagnaSign = D1Sign(doc, chart::kBodyLagna);
    const int v = kSignVarna[D1Sign(doc, chart::kBodyMoon)];
    const int e = lagnaSign % 2 == 0 ? 1 : 2;  // Aries, Gemini, Leo, ...: Extratimity
    const int w = kLagnaSecondAspect[lagnaSign];

    std::string out = "ASTRO SOCIONIC";
    char buf[160];
    // Brahmin is numbered 1 and Sudra 4.
    std::snprintf(buf, sizeof buf, "\r\n\r\n1. Raman's Rule. Varna: (%d) %s. Basic Aspect: (%d) %s.", 4 - v,
                  chart::kVarnas[static_cast<std::size_t>(v)], v, kSocionicAspects[v]);
    out += buf;
    std::snprintf(buf, sizeof buf, "\r\n\r\n2. Aushra's rule: (%d) %s. Basic Aspect: %s %s.", e, kTimity[e],
                  kTimityColour[e], kSocionicAspects[v]);
    out += buf;
    std::snprintf(buf, sizeof buf, "\r\n\r\n3. Lagna's rule. Possible second aspect: (%d) %s.", w,
                  kSocionicAspects[w]);
    out += buf;
    out += "\r\n\r\n4. Graha's rule.";
    for (int b = chart::kBodySun; b <= chart::kBodySaturn; ++b) {
        std::snprintf(buf, sizeof buf, "\r\n %-7s - %s", chart::BodyName(b),
                      kSocionicAspects[kSignVarna[D1Sign(doc, b)]]);
        out += buf;
    }
    return out;
}

}  // namespace qz::reports
