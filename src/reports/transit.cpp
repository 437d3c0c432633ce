// Current transits against the natal Moon, with the bindus of the transited signs and the taras.
#include "reports/transit.h"

#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "chart/dasa.h"
#include "chart/names.h"
#include "reports/interpretation.h"
#include "reports/moment_header.h"

namespace qz::reports {

namespace {

using astro::Frac;
using astro::Wrap;
using chart::CQZDoc;

constexpr const char* kRule = "------------------------------------------------------------------\r\n";

const chart::ChartEntry& Transit(const CQZDoc& doc, int k) {
    return doc.m_bodies[k].aCharts[0];
}

// House of a transit counted from the natal Moon's sign, 0 = that sign.
int HouseFromMoon(const CQZDoc& doc, int k) {
    return Wrap(Transit(doc, k).nSign - doc.m_bodies[chart::kBodyMoon].aCharts[1].nSign, 12);
}

// Tara of a transit nakshatra counted from the natal Moon's, 0 Janma .. 8 Parama Mitra.
int TaraOf(const CQZDoc& doc, int k) {
    return Wrap(Transit(doc, k).nNakshatra - doc.m_bodies[chart::kBodyMoon].nNakshatra, 9);
}

// The natal bindus of body k (1..8) in the sign it transits.
int Bindus(const CQZDoc& doc, int k) {
    return doc.m_bodies[k].aCharts[1].aBindu[Wrap(Transit(doc, k).nSign, 12)];
}
int ReducedBindus(const CQZDoc& doc, int k) {
    return doc.m_bodies[k].aCharts[1].aBinduReduced[Wrap(Transit(doc, k).nSign, 12)];
}

std::string BodyLine(const CQZDoc& doc, int k) {
    const chart::ChartEntry& t = Transit(doc, k);
    const double lon = t.dLon;
    const int nak = t.nNakshatra;
    // Degrees within the sign from fmod, which is exact: scaling the fraction of lon / 30 back by 30
    // lands just below a whole degree (40 deg would show as Tau 9 deg 00.0').
    const int deg = static_cast<int>(std::floor(std::fmod(lon, 30.0)));
    const double minutes = Frac(lon) * 60.0;
    const TransitPada pada = PadaOfTransit(lon);
    const int padaRuler = chart::kSigns[static_cast<size_t>(Wrap(pada.sign, 12))].ruler;

    std::string line;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%-8s %s %2d\xB0%04.1f' %3s Z%02d(%s):P%d(%s) MH%02d ", chart::BodyName(k),
                  chart::SignCode(t.nSign), deg, minutes, chart::NakshatraCode(nak), nak + 1,
                  chart::BodyCode(chart::kVimsottariLord[nak % 9]), pada.pada, chart::BodyCode(padaRuler),
                  HouseFromMoon(doc, k) + 1);
    line += buf;
    if (k >= chart::kBodySun && k <= chart::kBodyRahu) {
        std::snprintf(buf, sizeof buf, "%d/%d ", Bindus(doc, k), ReducedBindus(doc, k));
        line += buf;
    } else {
        line += "    ";
    }
    const int tara = TaraOf(doc, k);
    std::snprintf(buf, sizeof buf, "%d: %s\r\n", tara + 1, chart::kTarasShort[static_cast<size_t>(tara)]);
    line += buf;
    return line;
}

std::string Section(const char* file, int section) {
    return ReadInterpretation(std::string("INT\\") + file, section, Plain);
}

// The rule, then the planet's texts for its house from the natal Moon and for its bindus.
std::string PlanetTexts(const CQZDoc& doc, const char* file, int k) {
    return kRule + Section(file, HouseFromMoon(doc, k) + 1) + Section(file, Bindus(doc, k) + 13);
}

}  // namespace

TransitPada PadaOfTransit(double lon) {
    const double y = lon * 3.0 / 40.0;
    return {1 + static_cast<int>(std::floor(4.0 * Frac(y))), Wrap(static_cast<int>(std::floor(4.0 * y)), 12)};
}

int LunarDayInFortnight(double moonLon, double sunLon) {
    const int day = static_cast<int>(std::floor((moonLon - sunLon + 360.0) / 12.0));
    return Wrap(day, 30) % 15;
}

std::string TransitReport(const CQZDoc& doc) {
    std::string out = "CURRENT TRANSITS\r\n";
    out += MomentHeader(doc.m_transit, doc.m_transitSun);
    out += "\r\n\r\n";
    out += kRule;
    out += "Planet   Longitude    Naksatra    Pada   MoHm AV  Tara\r\n";
    out += kRule;
    for (int k = chart::kBodyLagna; k <= chart::kBodyPluto; ++k) {
        if (k == chart::kBodyMars || k == chart::kBodyKetu) out += kRule;
        out += BodyLine(doc, k);
    }
    out += kRule;
    out += "\r\n";

    const int moon = chart::kBodyMoon;
    const int tn = Wrap(Transit(doc, moon).nNakshatra, 27);
    const int day = LunarDayInFortnight(Transit(doc, moon).dLon, Transit(doc, chart::kBodySun).dLon);
    out += Section("zz-a.txt", 3 * tn + 1);
    out += Section("zz-b.txt", chart::kNakshatras[static_cast<size_t>(tn)].nature + 1);
    out += Section("zz-t.txt", TaraOf(doc, moon) + 1);
    out += Section("mo-d.txt", day + 1);
    out += PlanetTexts(doc, "mo-t.txt", moon);
    out += PlanetTexts(doc, "su-t.txt", chart::kBodySun);
    out += PlanetTexts(doc, "ju-t.txt", chart::kBodyJupiter);
    out += PlanetTexts(doc, "sa-t.txt", chart::kBodySaturn);
    out += PlanetTexts(doc, "ma-t.txt", chart::kBodyMars);
    out += PlanetTexts(doc, "me-t.txt", chart::kBodyMercury);
    out += PlanetTexts(doc, "ve-t.txt", chart::kBodyVenus);
    out += kRule + Section("ra-t.txt", HouseFromMoon(doc, chart::kBodyRahu) + 1);
    out += kRule;
    return out;
}

}  // namespace qz::reports
