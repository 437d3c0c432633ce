// Section selection of the chart readings. Section numbers count from 1: sign and house texts by
// 1..12, pada texts by the pada of the zodiac 1..108, nakshatra texts by nakshatra, aspect texts by six
// per nakshatra of the receiving body.
#include "reports/readings.h"

#include <cmath>

#include "astro/angles.h"
#include "chart/names.h"
#include "reports/interpretation.h"

namespace qz::reports {

namespace {

using chart::CBodyRecord;
using chart::CQZDoc;

class Reading {
  public:
    explicit Reading(int mode) : mode_(mode) {}

    void Read(const char* file, int section) {
        text_ += ReadInterpretation(std::string("INT\\") + file, section, mode_);
    }
    void Read(const std::string& prefix, const char* suffix, int section) {
        Read((prefix + suffix).c_str(), section);
    }
    std::string Take() { return std::move(text_); }

  private:
    int mode_;
    std::string text_;
};

int SignSection(const CBodyRecord& b) {
    return b.nSign + 1;
}
int HouseSection(const CBodyRecord& b) {
    return b.nHouse + 1;
}
int PadaSection(const CBodyRecord& b) {
    return 1 + static_cast<int>(std::floor(0.3 * b.dLon));
}

// Full aspects received by `body` from the seven planets (aspect values 1 and 4: a graha aspect with or
// without a sign aspect; conjunctions and sign aspects alone do not count). The k-th of the six other
// planets selects section 6 * nakshatra + k.
void ReadAspects(Reading& r, const CQZDoc& doc, int body, const std::string& prefix) {
    const CBodyRecord& b = doc.m_bodies[body];
    int k = 0;
    for (int j = chart::kBodySun; j <= chart::kBodySaturn; ++j) {
        if (j == body) continue;
        ++k;
        if (b.aAspect[j] % 3 == 1) r.Read(prefix, "-za.txt", 6 * b.nNakshatra + k);
    }
}

// The gender file of the native, or nullptr when no gender is given.
const char* GenderFile(const CQZDoc& doc) {
    switch (doc.m_nGender) {
        case 1:
            return "zz-m.txt";
        case 2:
            return "zz-f.txt";
        default:
            return nullptr;
    }
}

}  // namespace

std::string LagnaMoonSunReading(const CQZDoc& doc, int mode) {
    Reading r(mode);
    const CBodyRecord& lagna = doc.m_bodies[chart::kBodyLagna];
    const CBodyRecord& moon = doc.m_bodies[chart::kBodyMoon];
    const CBodyRecord& sun = doc.m_bodies[chart::kBodySun];
    const char* gender = GenderFile(doc);
    const int nl = lagna.nNakshatra, nm = moon.nNakshatra, ns = sun.nNakshatra;

    r.Read("la-s.txt", SignSection(lagna));
    r.Read("zz-a.txt", 3 * nl + 1);
    r.Read("zz-a.txt", 3 * nl + 2);
    if (gender) r.Read(gender, nl + 1);

    r.Read("mo-s.txt", SignSection(moon));
    r.Read("mo-h.txt", HouseSection(moon));
    // A nakshatra already described for the Lagna is not described again.
    if (nm != nl) r.Read("zz-a.txt", 3 * nm + 1);
    r.Read("zz-a.txt", 3 * nm + 3);
    if (nm != nl && gender) r.Read(gender, nm + 1);
    r.Read("mo-n.txt", PadaSection(moon));
    ReadAspects(r, doc, chart::kBodyMoon, "mo");

    r.Read("su-s.txt", SignSection(sun));
    r.Read("su-h.txt", HouseSection(sun));
    if (ns != nm && ns != nl) {
        r.Read("zz-a.txt", 3 * ns + 1);
        if (gender) r.Read(gender, ns + 1);
    }
    r.Read("su-n.txt", PadaSection(sun));
    ReadAspects(r, doc, chart::kBodySun, "su");
    return r.Take();
}

std::string PlanetsReading(const CQZDoc& doc, int mode) {
    // body, file prefix
    static const struct {
        int body;
        const char* prefix;
    } kPlanets[] = {
        {chart::kBodyMars, "ma"},  {chart::kBodyMercury, "me"}, {chart::kBodyJupiter, "ju"},
        {chart::kBodyVenus, "ve"}, {chart::kBodySaturn, "sa"},
    };
    Reading r(mode);
    for (const auto& p : kPlanets) {
        const CBodyRecord& b = doc.m_bodies[p.body];
        const std::string prefix = p.prefix;
        r.Read(prefix, "-s.txt", SignSection(b));
        r.Read(prefix, "-h.txt", HouseSection(b));
        r.Read(prefix, "-n.txt", PadaSection(b));
        ReadAspects(r, doc, p.body, prefix);
    }
    // The nodes have no sign or aspect texts.
    const CBodyRecord& rahu = doc.m_bodies[chart::kBodyRahu];
    const CBodyRecord& ketu = doc.m_bodies[chart::kBodyKetu];
    r.Read("ra-h.txt", HouseSection(rahu));
    r.Read("ra-n.txt", PadaSection(rahu));
    r.Read("ke-h.txt", HouseSection(ketu));
    r.Read("ke-n.txt", PadaSection(ketu));
    return r.Take();
}

std::string HousesReading(const CQZDoc& doc, int mode) {
    Reading r(mode);
    const int lagnaSign = doc.m_bodies[chart::kBodyLagna].nSign;
    for (int d = 1; d <= 12; ++d) {
        r.Read("ho-g.txt", d);
        const int sign = astro::Wrap(lagnaSign + d - 1, 12);
        const int lord = chart::kSigns[static_cast<std::size_t>(sign)].ruler;
        // ho-h.txt holds twelve sections per house: its lord in houses 1..12.
        r.Read("ho-h.txt", 12 * (d - 1) + HouseSection(doc.m_bodies[lord]));
    }
    return r.Take();
}

}  // namespace qz::reports
