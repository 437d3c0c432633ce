// Vimsottari dasas, bhuktis and antardasas.
#include "chart/dasa.h"

#include <cmath>

#include "astro/angles.h"

namespace qz::chart {

double DasaBoundary(int m, int k, double s, double e) {
    int years = 0;
    for (int n = 0; n <= m; ++n) years += kVimsottariYears[(k + n) % 9];
    return s + std::fabs(e - s) * years / 120.0;
}

DasaPeriods Dasas(const CQZDoc& doc) {
    const double q = doc.m_bodies[kBodyMoon].dLon * 27.0 / 360.0;
    const int n = static_cast<int>(q);
    const double f = astro::Frac(q);  // the part of the nakshatra already traversed
    const int k0 = n % 9;
    const double y = doc.m_dYearLength;
    DasaPeriods out{};
    double end = doc.m_natal.dMjd + (1.0 - f) * kVimsottariYears[k0] * y;
    double start = end - kVimsottariYears[k0] * y;
    for (int i = 0; i < 9; ++i) {
        const int k = (k0 + i) % 9;
        if (i > 0) {
            start = out[i - 1].end;
            end = start + kVimsottariYears[k] * y;
        }
        out[i] = DasaPeriod{k, start, end};
    }
    return out;
}

DasaPeriods SubPeriods(const DasaPeriod& period) {
    DasaPeriods out{};
    double start = period.start;
    for (int m = 0; m < 9; ++m) {
        // Every boundary from the start of the enclosing period, so the last one is its end exactly.
        const double end = DasaBoundary(m, period.lord, period.start, period.end);
        out[m] = DasaPeriod{(period.lord + m) % 9, start, end};
        start = end;
    }
    return out;
}

}  // namespace qz::chart
